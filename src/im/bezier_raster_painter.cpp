/*
 * Turns a path into runs of anti-aliased coverage that other painters can mask, clip or blend
 * with. SetRow has the converter work out one row, and SetX then steps through that row's runs,
 * offering empty, full or partial planes up to the end of the current one. SetRow must come before
 * SetX, and x must not go back within a row, since the run pointer only moves forward.
 */
#include "im/bezier_raster_painter.h"

#include "im/raster_geometry.h"

namespace qv::im {

// `coverage_` is initialised from `converter_`, which must therefore stay declared before it.
BezierRasterPainter::BezierRasterPainter(PlaneWalkerGroup& walkers, const IntRect& clip, PathRange path,
                                         const Matrix& matrix, FillRule rule)
    : RasterPainter(walkers),
      converter_(walkers.Context(), path, clip, matrix, rule),
      coverage_{converter_.CoverageBytes(), converter_.Bounds().x0, 0, MaskLayout()} {
  SetBounds(converter_.Bounds());
}

void BezierRasterPainter::SetRow(int32_t y) {
  run_ = nullptr;
  if (y < Bounds().y0 || y >= Bounds().y1) return;
  converter_.ScanRow(y);
  run_ = converter_.Runs().data();
}

void BezierRasterPainter::SetX(int32_t x) {
  if (!run_) return SetSpan(kEmptyPlanes);
  while (run_->end <= x) ++run_;
  switch (run_->kind) {
    case SpanKind::Empty: return SetSpan(kEmptyPlanes, run_->end);
    case SpanKind::Full: return SetSpan(kFullPlanes, run_->end);
    case SpanKind::Partial: return SetSpan(partial_planes_, run_->end);
  }
}

RasterPainter& MakeRectMaskPainter(PlaneWalkerGroup& walkers, const IntRect& clip, const Matrix& matrix,
                                   const IntRect& rect) {
  const PathPoints outline = PathFromRect(walkers.Context(), IntRectToFixed(rect));
  return walkers.New<BezierRasterPainter>(walkers, clip, outline.All(), matrix, FillRule::NonZero);
}

ClipRegion MakeClipRegionFromPath(TransientHeap& heap, const ClipRegion& outer, PathRange path,
                                  const Matrix& matrix, FillRule rule) {
  PlaneWalkerGroup walkers(heap.Context(), heap);
  BezierRasterPainter painter(walkers, outer.Bounds(), path, matrix, rule);
  return ClipRegion::InitFromPainter(heap, ClipOperation::Intersection, walkers, painter, outer);
}

}  // namespace qv::im
