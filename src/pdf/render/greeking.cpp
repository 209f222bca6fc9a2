/*
 * Decides whether text is too small to draw as glyphs, and makes the painter of the half-covered
 * bar that replaces it.
 */
#include "pdf/render/greeking.h"

#include "im/painters.h"
#include "im/path_painting.h"

namespace qv::pdf::render {
namespace {

constexpr Fixed16_16 kBarHeight = 0.65_fx;  // Of the box of a glyph.
constexpr Fixed16_16 kBarCoverage = 0.5_fx;
constexpr size_t kPointsPerChunk = 10;

}  // namespace

bool IsGreeked(const Matrix& glyph_to_device, Fixed16_16 greeking_size) {
  // The single comparisons come first so that neither square exceeds that of the limit. With a
  // limit of 3, an em of (2, 2) is greeked, as 8 < 9, and one of (2.5, 2.5) is not.
  const Fixed16_16 x = Abs(glyph_to_device.c);
  const Fixed16_16 y = Abs(glyph_to_device.d);
  return x < greeking_size && y < greeking_size && FixedAddSat(x * x, y * y) < greeking_size * greeking_size;
}

im::RasterPainter& MakeGreekingPainter(im::PlaneWalkerGroup& walkers, const IntRect& band,
                                       const GlyphRunState& run, im::GlyphPlacementList glyphs) {
  PathPoints bar(walkers.Heap(), kPointsPerChunk);
  // This asks about the whole run, not just `glyphs`, which must not be empty when it holds.
  if (run.HasNonSpace()) {
    run.AppendBoxQuad(bar, TransformPoint(glyphs.front().pen_before, run.Ctm()),
                      TransformPoint(glyphs.back().pen_after, run.Ctm()), kBarHeight);
  }
  const IntRect bounds = IntersectRect(FixedRectToIntRect(PackedPointBounds(bar.All())), band);
  if (bounds.IsEmpty()) return im::MakeFastPixelBufferPainter(walkers, im::kEmptyPlanes, {});
  return im::MakeHighlightPainter(walkers, im::kShapeLayout, bounds, bar.All(), {}, FillRule::NonZero,
                                  im::MakeConstantShapePainter(walkers, kBarCoverage));
}

}  // namespace qv::pdf::render
