#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/pdf_builder.h"

/// Other people's encoders, as the reference for the decoders.
namespace qv::data_io {

using test::Deflate;

struct TiffFormat {
  uint16_t compression;
  uint32_t columns;
  uint16_t bits_per_component = 8;
  uint16_t colors = 1;
  uint16_t predictor = 1;
  uint32_t group3_options = 0;
  int fax_mode = 0;
};

/// The strip that libtiff makes of whole, big-endian rows.
std::string EncodeTiffStrip(const TiffFormat& format, std::string rows);

struct JpegFormat {
  uint32_t width;
  uint32_t height;
  int channels;  ///< Grey, RGB or CMYK; the last is stored as YCCK.
  bool progressive = false;
};

std::string EncodeJpeg(const JpegFormat& format, std::string pixels);

/// What libjpeg makes of `jpeg` when it is left to itself.
std::string DecodeJpeg(std::string_view jpeg, int denominator = 1);

}  // namespace qv::data_io
