/*
 * Maps one-byte samples to RGB through a table of 256 colours filled at construction, so that
 * NextRow only copies entries and no longer needs the converter.
 */
#include "pdf/render/image_color_pipes.h"

#include <cstring>
#include <numeric>

namespace qv::pdf::render {

PaletteImagePipe::PaletteImagePipe(AppContext& ctx, ImagePipe& source, color::ByteConverter& converter)
    : BufferedImagePipe(ctx, source, source.Bounds(), im::kRGBChannels) {
  std::array<uint8_t, kEntries> samples;
  std::iota(samples.begin(), samples.end(), 0);
  std::array<uint8_t, kEntries * im::kRGBChannels> colors;
  converter.ConvertSpan(colors.data(), samples.data(), kEntries);
  for (const uint8_t sample : samples) {
    std::memcpy(palette_[sample].data(), &colors[sample * im::kRGBChannels], im::kRGBChannels);
  }
}

PaletteImagePipe::PaletteImagePipe(AppContext& ctx, ImagePipe& source, color::ByteConverter& converter,
                                   uint8_t first, uint8_t last)
    : BufferedImagePipe(ctx, source, source.Bounds(), im::kRGBChannels) {
  Color from{};
  Color to{};
  converter.ConvertColor(from.data(), &first);
  converter.ConvertColor(to.data(), &last);
  for (int32_t share = 0; share < kEntries; ++share) {
    for (int32_t channel = 0; channel < im::kRGBChannels; ++channel) {
      // Both ends come out exact, and the rest truncates: 10 and 20 at share 128 give (10 * 127 +
      // 20 * 128) / 255 = 15.
      palette_[share][channel] = (from[channel] * (UINT8_MAX - share) + to[channel] * share) / UINT8_MAX;
    }
  }
}

const uint8_t* PaletteImagePipe::NextRow() {
  const std::span<const uint8_t> samples(source_.NextRow(), Bounds().Width());
  uint8_t* pixel = row_.data();
#pragma GCC unroll 4
  for (const uint8_t sample : samples) {
    // Copies the padding too, but advances by the channels alone, so the next pixel overwrites it.
    // After the last pixel `row_` needs room for that padding.
    std::memcpy(pixel, palette_[sample].data(), sizeof(Color));
    pixel += im::kRGBChannels;
  }
  return row_.data();
}

}  // namespace qv::pdf::render
