#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "im/surface_encoders.h"
#include "pdf/viewer/layout_settings.h"

namespace qv::pdf::viewer {

/// The pixels of a view: rows from top to bottom, each padded to a multiple of four bytes, of three bytes to
/// a pixel in the order blue, green, red.
///
/// Like the window that it stands for, it is the host's memory and lies outside the budget.
class OffscreenSurface {
 public:
  static constexpr int32_t kBytesPerPixel = 3;

  /// The pixels are undefined. Raises `OperationFailed` when there is no memory for them.
  OffscreenSurface(AppContext& ctx, ViewSize size);
  OffscreenSurface(const OffscreenSurface&) = delete;

  ViewSize Size() const { return size_; }
  IntRect Bounds() const { return {0, 0, size_.width, size_.height}; }
  ptrdiff_t RowStride() const { return row_stride_; }
  const uint8_t* Bits() const { return bits_; }

  /// The pixels of a row, without its padding.
  std::span<const uint8_t> Row(int32_t y) const {
    return {PixelAt(0, y), static_cast<size_t>(size_.width) * kBytesPerPixel};
  }

  /// For drawing in coordinates that give the first pixel the position `origin`.
  im::WinSurface Target(IntPoint origin = {}) {
    return {bits_, size_.width, size_.height, row_stride_, origin};
  }

  /// Moves the pixels. The strips that this uncovers keep what they had.
  void Scroll(IntPoint distance);

  /// Scales the rectangle `from` of another surface onto `to`. Both may reach beyond their surfaces; a pixel
  /// whose source does not exist stays as it is. Returns the rectangle that it has written.
  IntRect StretchFrom(const OffscreenSurface& source, const IntRect& from, const IntRect& to);

 private:
  uint8_t* PixelAt(int32_t x, int32_t y) const {
    return bits_ + y * row_stride_ + ptrdiff_t{x} * kBytesPerPixel;
  }
  void FreeBits() { ctx_.Traits().FreeMemory(bits_); }

  AppContext& ctx_;
  ViewSize size_;
  ptrdiff_t row_stride_;
  uint8_t* bits_;
  Finalizer<&OffscreenSurface::FreeBits> bits_owner_{this};
};

}  // namespace qv::pdf::viewer
