#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "im/region.h"
#include "im/surface_encoders.h"
#include "pdf/viewer/layout_settings.h"

namespace qv::pdf::viewer {

/// The pixels of a view: rows from top to bottom, each padded to a multiple of four bytes, of three bytes to
/// a pixel in the order blue, green, red.
///
/// Like the window that it stands for, it is the host's memory and lies outside the budget.
///
/// White paper can be owed rather than filled in: it is filled in where it is still owed when the pixels are
/// read, or drawn over in ways that keep or read some of them. Drawing that covers owed paper spares its
/// fill, so that a page drawn before anyone looks has each pixel written once: its paper by whoever copies
/// the page.
class OffscreenSurface {
 public:
  static constexpr int32_t kBytesPerPixel = 3;

  /// The pixels are undefined. Raises `OperationFailed` when there is no memory for them.
  OffscreenSurface(AppContext& ctx, ViewSize size);
  OffscreenSurface(const OffscreenSurface&) = delete;

  ViewSize Size() const { return size_; }
  IntRect Bounds() const { return {0, 0, size_.width, size_.height}; }
  ptrdiff_t RowStride() const { return row_stride_; }
  const uint8_t* Bits() const {
    if (Owes()) FillOwedPaper();
    return bits_;
  }

  /// The pixels of a row, without its padding.
  std::span<const uint8_t> Row(int32_t y) const {
    if (Owes()) FillOwedPaper();
    return {PixelAt(0, y), static_cast<size_t>(size_.width) * kBytesPerPixel};
  }

  /// Makes `area` white paper, which is filled in when needed. Raises `OutOfMemory`.
  void OwePaper(const Region& area);

  /// Where the paper is still owed.
  const Region& OwedPaper() const { return owed_paper_; }

  /// For drawing in coordinates that give the first pixel the position `origin`, which may read the pixels or
  /// leave some of them as they are.
  im::WinSurface Target(IntPoint origin = {}) {
    if (Owes()) FillOwedPaper();
    return Covering(origin);
  }

  /// For drawing that writes every pixel of `area` within `band`, in the coordinates of `origin`, and reads
  /// none. Raises `OutOfMemory`.
  im::WinSurface CoverTarget(const IntRect& band, const Region& area, IntPoint origin = {});

  /// Moves the pixels. The strips that this uncovers keep what they had.
  void Scroll(IntPoint distance);

  /// Scales the rectangle `from` of another surface onto `to`. Both may reach beyond their surfaces; a pixel
  /// whose source does not exist stays as it is. Returns the rectangle that it has written.
  IntRect StretchFrom(const OffscreenSurface& source, const IntRect& from, const IntRect& to);

 private:
  im::WinSurface Covering(IntPoint origin) const {
    return {bits_, size_.width, size_.height, row_stride_, origin};
  }
  bool Owes() const { return !owed_paper_.Rows().empty(); }
  /// Allocates nothing, so that a host may read the pixels wherever it is.
  void FillOwedPaper() const;

  uint8_t* PixelAt(int32_t x, int32_t y) const {
    return bits_ + y * row_stride_ + ptrdiff_t{x} * kBytesPerPixel;
  }
  void FreeBits() { ctx_.Traits().FreeMemory(bits_); }

  AppContext& ctx_;
  ViewSize size_;
  ptrdiff_t row_stride_;
  uint8_t* bits_;
  Finalizer<&OffscreenSurface::FreeBits> bits_owner_{this};
  /// Emptied by reading, which is no change to the pixels that anyone can see.
  mutable Region owed_paper_{ctx_};
};

}  // namespace qv::pdf::viewer
