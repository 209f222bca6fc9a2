#pragma once

#include <array>

#include "color/color_converter.h"
#include "im/plane.h"
#include "pdf/render/image_pipe.h"

// The pipes that deliver the display's red, green and blue.

namespace qv::pdf::render {

class ColorConverterImagePipe final : public BufferedImagePipe {
 public:
  ColorConverterImagePipe(AppContext& ctx, ImagePipe& source, color::ByteConverter& converter)
      : BufferedImagePipe(ctx, source, source.Bounds(), im::kRGBChannels), converter_(converter) {}

  const uint8_t* NextRow() override {
    converter_.ConvertSpan(row_.data(), source_.NextRow(), Bounds().Width());
    return row_.data();
  }

 private:
  color::ByteConverter& converter_;
};

/// Looks up the colours of an image with one component, which are few.
class PaletteImagePipe final : public BufferedImagePipe {
 public:
  static constexpr int32_t kEntries = UINT8_MAX + 1;

  /// Each sample is a colour of the converter's space.
  PaletteImagePipe(AppContext& ctx, ImagePipe& source, color::ByteConverter& converter);

  /// Each sample is a mixture of two such colours, from all `first` at 0 to all `last` at 255.
  PaletteImagePipe(AppContext& ctx, ImagePipe& source, color::ByteConverter& converter, uint8_t first,
                   uint8_t last);

  const uint8_t* NextRow() override;

 private:
  /// Padded to a word, which is one store.
  using Color = std::array<uint8_t, sizeof(uint32_t)>;

  std::array<Color, kEntries> palette_{};
};

}  // namespace qv::pdf::render
