#pragma once

#include <array>

#include "pdf/render/image_pipe.h"

// The pipes that reduce an image by averaging blocks of 2^shift pixels. A last block that is short is filled
// up with its last pixel.

namespace qv::pdf::render {

/// Averages columns, of a byte for each component.
class HorizThumbnailImagePipe final : public BufferedImagePipe {
 public:
  HorizThumbnailImagePipe(AppContext& ctx, ImagePipe& source, int32_t components, int32_t shift);

  const uint8_t* NextRow() override;

 private:
  int32_t components_;
  int32_t shift_;
};

/// Averages columns of one bit each straight from the packed bytes. This is what a scanned page goes through.
class BilevelThumbnailImagePipe final : public BufferedImagePipe {
 public:
  /// `levels` are the bytes that a clear and a set bit stand for.
  BilevelThumbnailImagePipe(AppContext& ctx, ImagePipe& source, std::array<uint8_t, 2> levels, int32_t shift);

  const uint8_t* NextRow() override;

 private:
  /// The most blocks that a byte can hold.
  using ByteAverages = std::array<uint8_t, 4>;

  uint8_t Average(int32_t set_bits) const;
  void AverageWithinBytes(const uint8_t* packed);
  void AverageAcrossBytes(const uint8_t* packed);
  void AverageShortBlock(const uint8_t* packed);

  std::array<uint8_t, 2> levels_;
  int32_t shift_;
  std::span<ByteAverages> averages_;  ///< For each value of a byte, unless blocks are wider than that.
};

/// Averages rows.
class VertThumbnailImagePipe final : public BufferedImagePipe {
 public:
  VertThumbnailImagePipe(AppContext& ctx, ImagePipe& source, int32_t components, int32_t shift);

  const uint8_t* NextRow() override;

 private:
  AppContext& ctx_;
  int32_t shift_;
  int32_t rows_read_ = 0;
  std::span<uint32_t> sums_;
};

}  // namespace qv::pdf::render
