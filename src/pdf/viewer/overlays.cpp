/*
 * Draws highlights, rubber bands and link frames by flipping bits of the pixels in a view. Each
 * overlay becomes a path to fill: quadrilaterals as they come, a dashed line by way of its stroked
 * outline, a link as its rectangle. One shared routine then XORs that path onto the surface within
 * the target's region. Taking an overlay away needs the same geometry and region again, over
 * unchanged pixels.
 */
#include "pdf/viewer/overlays.h"

#include "im/painters.h"
#include "im/path_painting.h"
#include "im/raster_geometry.h"
#include "im/stroker/stroke_path.h"
#include "pdf/render/placed_path.h"

namespace qv::pdf::viewer {
namespace {

using im::DeviceColor;

// Flips red and blue but not green, so (255, 255, 255) becomes (0, 255, 0).
constexpr DeviceColor kHighlightColor = DeviceColor::FromFixed(1_fx, 0_fx, 1_fx);
constexpr DeviceColor kFrameColor = DeviceColor::FromFixed(0.5_fx, 0.5_fx, 0_fx);
constexpr DeviceColor kFocusColor = DeviceColor::FromFixed(0_fx, 1_fx, 1_fx);

constexpr int32_t kFrameWidth = 2;
constexpr Fixed16_16 kRubberBandDashes[] = {2_fx, 2_fx};
constexpr size_t kPointsPerChunk = 256;

// The path is filled in one go under the nonzero rule. Where two parts wound the same way overlap,
// the pixel is thus flipped once; a flip for each would cancel out.
void XorPath(const OverlayTarget& target, PathRange path, const Matrix& matrix, DeviceColor color) {
  AppContext& ctx = target.ctx;
  const IntRect band = IntersectRect(target.region.Bounds(), target.surface.Bounds());
  if (band.IsEmpty() || path.empty()) return;

  // An abort in the middle would leave half an overlay, which nothing could take away again.
  const NoYieldScope no_yield(ctx);
  const TransientHeap::Frame frame(ctx.Arena());
  im::PlaneWalkerGroup walkers(ctx);
  im::RasterPainter& source = im::MakeSolidColorPainter(walkers, color);
  im::RasterPainter& painter =
      im::MakeHighlightPainter(walkers, im::kPageLayout, band, path, matrix, FillRule::NonZero, source);
  im::EncodeXORToSurface(target.surface, walkers, painter, band, target.region);
}

void XorRect(const OverlayTarget& target, const IntRect& rect, DeviceColor color) {
  XorPath(target, im::PathFromRect(target.ctx, IntRectToFixed(rect)).All(), {}, color);
}

}  // namespace

void DrawHighlight(const OverlayTarget& target, PathRange quads, const WideMatrix& matrix) {
  Optional<PathPoints> room;
  const render::PlacedPath placed =
      render::PlaceNear(target.ctx, quads, matrix, target.surface.Bounds(), room);
  XorPath(target, placed.points, placed.matrix, kHighlightColor);
}

void DrawRubberBand(const OverlayTarget& target, const IntRect& band) {
  if (band.IsEmpty()) return;
  AppContext& ctx = target.ctx;
  const NoYieldScope no_yield(ctx);
  im::StrokeParams dashed(ctx);
  dashed.dashes.Assign(kRubberBandDashes);
  // Half a pixel inwards puts the line on pixel centres: a band from 10 to 20 gives a line from
  // 10.5 to 19.5.
  const PathPoints line = im::PathFromRect(ctx, RectInset(IntRectToFixed(band), 0.5_fx, 0.5_fx));
  PathPoints outline(ctx, kPointsPerChunk);
  im::stroker::StrokePath(ctx, dashed, target.surface.Bounds(), {}, line.All(), outline);
  XorPath(target, outline.All(), {}, im::kWhite);
}

void DrawLinkFrame(const OverlayTarget& target, LinkMark mark, const FixedRect& link,
                   const WideMatrix& matrix) {
  // What lies beyond 16.16 lies beyond the surface too.
  const Rect<WideFixed> box = WideTransformRectBounds(link, matrix);
  const IntRect pixels =
      FixedRectToIntRect({box.x0.Narrow(), box.y0.Narrow(), box.x1.Narrow(), box.y1.Narrow()});
  if (mark == LinkMark::Pressed) return XorRect(target, pixels, im::kWhite);

  // Without the inner rectangle the region leaves only a ring to flip: of a link of 100 by 20
  // pixels, the inner 96 by 16 stay as they are.
  Region frame = Region::Combine(target.ctx, target.region,
                                 Region(target.ctx, RectInset(pixels, kFrameWidth, kFrameWidth)),
                                 RegionOperation::Difference);
  XorRect({target.ctx, target.surface, frame}, pixels, mark == LinkMark::Frame ? kFrameColor : kFocusColor);
}

}  // namespace qv::pdf::viewer
