#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::test {

struct JpegFormat {
  uint32_t width;
  uint32_t height;
  int channels;  ///< Grey, RGB or CMYK; the last is stored as YCCK.
  bool progressive = false;
  bool arithmetic = false;   ///< Arithmetic coding in place of Huffman's.
  int restart_interval = 0;  ///< In MCUs.
  bool subsampled = true;    ///< Colour at half the resolution each way, as libjpeg does by default.
};

std::string EncodeJpeg(const JpegFormat& format, std::string pixels);

/// What libjpeg makes of `jpeg` when it is left to itself.
std::string DecodeJpeg(std::string_view jpeg, int denominator = 1);

}  // namespace qv::test
