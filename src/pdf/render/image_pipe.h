#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/app_context.h"
#include "runtime/geometry.h"

namespace qv::pdf::render {

/// One step on the way from an image's data to the pixels that are sampled. It pulls rows from the pipe
/// before it and hands them on one at a time, so that no image is ever held whole.
///
/// Pipes and their rows live in the fiber's arena, and are never deleted through this class.
class ImagePipe {
 public:
  ImagePipe(const ImagePipe&) = delete;
  ImagePipe& operator=(const ImagePipe&) = delete;

  /// The next row, valid until the next call. There are as many as the bounds have. May yield, and raises
  /// what the image's filters and colour converter raise.
  virtual const uint8_t* NextRow() = 0;

  /// Passes over up to `count` of the next rows, as reading them would but for less, and returns how many.
  virtual int32_t SkipRows(int32_t /*count*/) { return 0; }

  /// The pixels that this pipe delivers, counted from the corner of the whole image.
  const IntRect& Bounds() const { return bounds_; }
  size_t RowBytes() const { return row_bytes_; }

 protected:
  ImagePipe(const IntRect& bounds, size_t row_bytes) : bounds_(bounds), row_bytes_(row_bytes) {}
  ~ImagePipe() = default;

 private:
  IntRect bounds_;
  size_t row_bytes_;
};

/// A pipe that writes its rows, of whole bytes, into a buffer of its own.
class BufferedImagePipe : public ImagePipe {
 protected:
  /// A loop that stores a word at a time may write this far beyond the row.
  static constexpr size_t kSlack = sizeof(uint64_t);

  BufferedImagePipe(AppContext& ctx, ImagePipe& source, const IntRect& bounds, size_t bytes_per_pixel)
      : ImagePipe(bounds, bounds.Width() * bytes_per_pixel),
        source_(source),
        row_(ctx.Arena().NewArray<uint8_t>(RowBytes() + kSlack).first(RowBytes())) {}
  ~BufferedImagePipe() = default;

  ImagePipe& source_;
  const std::span<uint8_t> row_;
};

/// For a loop over the rows of an image. Raises `ThreadAborted`.
inline void YieldBetweenRows(AppContext& ctx, int32_t row) {
  constexpr int32_t kRowsPerYield = 16;
  if (row % kRowsPerYield == kRowsPerYield - 1) YieldIfAllowed(ctx);
}

}  // namespace qv::pdf::render
