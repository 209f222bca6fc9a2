#pragma once

#include "im/painters.h"
#include "im/pixel_buffer.h"
#include "im/raster_painter.h"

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

/// The target of marks: a band of a pixel buffer. It may be the backdrop of another group.
class TransparencyGroup final : public TransparencyBackdrop {
 public:
  /// Fills the part of `band` that `destination` has from the backdrop, as far as that reaches. The
  /// destination must outlive the group, as must the current frame of `heap`.
  TransparencyGroup(AppContext& ctx, TransientHeap& heap, const IntRect& band, PixelBuffer& destination,
                    const TransparencyBackdrop& backdrop);

  const IntRect& Bounds() const { return band_; }
  const PixelBuffer& Destination() const { return destination_; }

  /// One row in the destination's layout, for the intermediate results of a mark.
  const PlaneSet& ScratchPlanes() const { return scratch_.WritePlanes(); }

  RasterPainter& MakePainter(PlaneWalkerGroup& walkers) const override;

 private:
  IntRect band_;
  PixelBuffer& destination_;
  PixelBuffer scratch_;
};

}  // namespace qv::im
