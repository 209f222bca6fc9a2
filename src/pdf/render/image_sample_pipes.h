#pragma once

#include <array>

#include "pdf/render/image_attributes.h"
#include "pdf/render/image_pipe.h"

// The pipes that say what samples stand for. All deliver a byte for each.

namespace qv::pdf::render {

/// Unpacks samples of 1, 2 or 4 bits, and takes the high byte of those of 16. It does the Decode array of an
/// inverted image on the way.
class DecoderImagePipe final : public BufferedImagePipe {
 public:
  DecoderImagePipe(AppContext& ctx, ImagePipe& source, const ImageAttributes& image);

  const uint8_t* NextRow() override;

 private:
  using Unpacker = void (*)(std::span<uint8_t> samples, const uint8_t* packed);

  Unpacker unpack_;
};

/// 0 for a pixel whose components all lie within the ranges of the colour key, and 255 for any other.
class ColorKeyMaskImagePipe final : public BufferedImagePipe {
 public:
  ColorKeyMaskImagePipe(AppContext& ctx, ImagePipe& source, const ImageAttributes& image)
      : BufferedImagePipe(ctx, source, source.Bounds(), 1), ranges_(image.color_key) {}

  const uint8_t* NextRow() override;

 private:
  std::span<const ColorKeyRange> ranges_;
};

/// Takes unpacked samples through the Decode array.
class DecodeArrayImagePipe final : public BufferedImagePipe {
 public:
  DecodeArrayImagePipe(AppContext& ctx, ImagePipe& source, const ImageAttributes& image);

  const uint8_t* NextRow() override;

 private:
  using Table = std::array<uint8_t, UINT8_MAX + 1>;

  std::span<Table> tables_;  ///< One for each component, or one for all if they are alike.
};

}  // namespace qv::pdf::render
