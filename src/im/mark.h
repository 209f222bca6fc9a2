#pragma once

#include "im/clip_region.h"
#include "im/painters.h"
#include "im/raster_painter.h"
#include "im/transparency_group.h"

namespace qv::im {

/// One fill, stroke, run of glyphs, image or shading.
struct Mark {
  RasterPainter& coverage;  ///< Its shape: a path, glyphs, the outline of an image, or full coverage.
  RasterPainter& mask;      ///< Its constant alpha, or the mask of an image.
  RasterPainter& source;    ///< Its colour: solid, an image, a pattern or a shading.
};

/// Composites a mark over the pixels of `group` that are inside `clip`, and returns a rectangle that holds
/// all that may have changed. The painters that need moving must belong to `walkers`, and are used up. It
/// yields and raises only as they do.
///
///     TransientHeap::Frame frame(ctx.Arena());
///     PlaneWalkerGroup walkers(ctx);
///     BezierRasterPainter path(walkers, ...);
///     PaintComposition(group, walkers, clip,
///                      {path, MakeOpacityPainter(walkers, alpha), MakeSolidColorPainter(walkers, color)});
IntRect PaintComposition(TransparencyGroup& group, PlaneWalkerGroup& walkers, const ClipRegion& clip,
                         const Mark& mark);

}  // namespace qv::im
