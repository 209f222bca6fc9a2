// Transparency groups, the targets of marks, and the backdrops behind them.
#pragma once

#include <optional>

#include "im/painters.h"
#include "im/pixel_buffer.h"
#include "im/raster_painter.h"
#include "im/region.h"
#include "runtime/memory_buffer.h"

namespace qv::im {

/// What lies behind a group before its first mark.
class TransparencyBackdrop {
 public:
  /// A painter over the backdrop's pixels, which must not outlive the backdrop.
  virtual RasterPainter& MakePainter(PlaneWalkerGroup& walkers) const = 0;

 protected:
  ~TransparencyBackdrop() = default;
};

/// Endless white paper. Its opacity is 0: paper is no part of what is drawn on it.
class PageBackdrop final : public TransparencyBackdrop {
 public:
  RasterPainter& MakePainter(PlaneWalkerGroup& walkers) const override;

 private:
  SolidColorPlane paper_{kWhite};
};

/// Nothing, for what is drawn on its own: a glyph procedure or the cell of a pattern.
class IsolatedBackdrop final : public TransparencyBackdrop {
 public:
  RasterPainter& MakePainter(PlaneWalkerGroup& walkers) const override;
};

/// When a group's destination receives the backdrop.
enum class BackdropFill {
  AtOnce,  ///< Every pixel of the band, before the first mark: the destination may be read directly.
  /// Only the pixels that marks reach. Elsewhere the group's pixels are the backdrop's, and the destination's
  /// are undefined, so the group must be read through MakePainter.
  WhereMarked,
};

/// The target of marks: a band of a pixel buffer. It may be the backdrop of another group.
class TransparencyGroup final : public TransparencyBackdrop {
 public:
  /// Fills the part of `band` that `destination` has from the backdrop, as far as that reaches, now or as
  /// marks need it. The destination must outlive the group, as must the backdrop and the current frame of
  /// `heap`.
  TransparencyGroup(AppContext& ctx, TransientHeap& heap, const IntRect& band, PixelBuffer& destination,
                    const TransparencyBackdrop& backdrop, BackdropFill fill = BackdropFill::AtOnce);

  const IntRect& Bounds() const { return band_; }
  const PixelBuffer& Destination() const { return destination_; }

  /// One row in the destination's layout, for the intermediate results of a mark.
  const PlaneSet& ScratchPlanes() const { return scratch_.WritePlanes(); }

  /// Gives the destination the backdrop wherever `area` has not had it yet. A mark calls this for the pixels
  /// that it is going to read or write.
  void Reach(const IntRect& area);

  /// The pixels that the destination holds, which marks may have changed. Raises `OutOfMemory`.
  pdf::viewer::Region Reached(AppContext& ctx) const;

  /// Reads the destination where it has been reached, and the backdrop elsewhere.
  RasterPainter& MakePainter(PlaneWalkerGroup& walkers) const override;

  /// The columns of a row of the band that have been reached.
  pdf::viewer::ColumnRun RowAt(int32_t y) const {
    if (partial_rows_ == 0) return {band_.x0, band_.x1};
    return rows_[static_cast<size_t>(y - band_.y0)];
  }

  /// The backdrop's one colour, when marks give an opaque LERGB destination the backdrop as they reach it.
  const std::optional<DeviceColor>& Paper() const { return paper_; }

 private:
  class Painter;
  using ColumnRun = pdf::viewer::ColumnRun;

  AppContext& ctx_;
  TransientHeap& heap_;
  IntRect band_;
  PixelBuffer& destination_;
  const TransparencyBackdrop& backdrop_;
  PixelBuffer scratch_;
  /// For each row of the band, the columns that have been reached; an empty run at the left edge for none.
  MemoryBuffer<ColumnRun> rows_;
  std::optional<DeviceColor> paper_;  ///< The backdrop's one colour, where that is all it takes.
  int32_t partial_rows_ = 0;          ///< The rows that have not been reached across the whole band.
};

}  // namespace qv::im
