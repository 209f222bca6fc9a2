/*
 * Joins the coverage of a path to a colour source, either composited into a group at once or
 * returned as a painter to be run later.
 */
#include "im/path_painting.h"

#include "im/bezier_raster_painter.h"
#include "im/compositions.h"
#include "im/mark.h"

namespace qv::im {

void FillPathWithColor(AppContext& ctx, TransparencyGroup& group, PathRange path, const Matrix& matrix,
                       FillRule rule, DeviceColor color) {
  // Declared before `walkers` so that it ends after them.
  TransientHeap::Frame frame(ctx.Arena());
  PlaneWalkerGroup walkers(ctx);
  BezierRasterPainter coverage(walkers, group.Bounds(), path, matrix, rule);
  PaintComposition(group, walkers, ClipRegion::InitFromRect(group.Bounds()),
                   {coverage, MakeFullCoveragePainter(), MakeSolidColorPainter(walkers, color)});
}

RasterPainter& MakeHighlightPainter(PlaneWalkerGroup& walkers, const PixelBufferLayout& layout,
                                    const IntRect& band, PathRange path, const Matrix& matrix, FillRule rule,
                                    RasterPainter& source) {
  // Allocated through the walkers, not on the stack as above, because the returned painter still
  // needs it after this call.
  return ComposePainter(walkers, layout, band,
                        walkers.New<BezierRasterPainter>(walkers, band, path, matrix, rule), source);
}

}  // namespace qv::im
