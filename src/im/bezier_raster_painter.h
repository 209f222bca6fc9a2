// The coverage of any path as a painter, lines and curves alike: every fill, stroke, clip and image edge.
#pragma once

#include "im/clip_region.h"
#include "im/raster_painter.h"
#include "im/scan_converter.h"

namespace qv::im {

/// The anti-aliased coverage of a path, as shape and opacity. Every fill, stroke, clip and image edge is one.
class BezierRasterPainter final : public RasterPainter {
 public:
  /// Nothing outside `clip` is computed. The path is not kept. Raises as `ScanConverter` does.
  BezierRasterPainter(PlaneWalkerGroup& walkers, const IntRect& clip, PathRange path, const Matrix& matrix,
                      FillRule rule);

  void SetRow(int32_t y) override;
  void SetX(int32_t x) override;

 private:
  ScanConverter converter_;
  PlaneDescriptor coverage_;
  PlaneSet partial_planes_{&coverage_, &coverage_, nullptr};
  const SpanRun* run_ = nullptr;  ///< Null in a row outside the bounds.
};

/// The coverage of a rectangle through a matrix, made in the group's arena: the edges of an image.
RasterPainter& MakeRectMaskPainter(PlaneWalkerGroup& walkers, const IntRect& clip, const Matrix& matrix,
                                   const IntRect& rect);

/// The part of `outer` that the path touches. Its rows are kept in `heap`.
ClipRegion MakeClipRegionFromPath(TransientHeap& heap, const ClipRegion& outer, PathRange path,
                                  const Matrix& matrix, FillRule rule);

}  // namespace qv::im
