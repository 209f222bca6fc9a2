#pragma once

#include <cstdint>
#include <string>

#include "support/jpeg.h"
#include "support/pdf_builder.h"

/// Other people's encoders, as the reference for the decoders.
namespace qv::data_io {

using test::DecodeJpeg;
using test::Deflate;
using test::EncodeJpeg;
using test::JpegFormat;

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

}  // namespace qv::data_io
