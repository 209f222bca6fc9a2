/*
 * Paints shadings and tiling patterns, either over the whole clip or as the colour source of
 * another mark. A pattern's matrix and resources come from the binding made where it was selected,
 * not from the content being painted now. Shadings become a painter directly, while a tiling
 * pattern records its cell in a display list that a nested consumer replays into the group the
 * tiler hands it. Nested replays count into the same work total as the drawing around them.
 */
#include "im/compositions.h"
#include "im/mark.h"
#include "im/pattern_tiler.h"
#include "pdf/content/display_list.h"
#include "pdf/content/replay.h"
#include "pdf/render/placed_path.h"
#include "pdf/render/render_consumer.h"
#include "pdf/render/shading_painter.h"
#include "pdf/render/tiling_pattern.h"

namespace qv::pdf::render {
namespace {

enum class PatternType : int32_t { Tiling = 1, Shading = 2 };

// The pattern's own matrix applies first and the base matrix after it; without a Matrix entry,
// pattern space is the base space itself.
WideMatrix ReadPatternMatrix(const store::Dictionary& pattern, const WideMatrix& base_matrix) {
  const auto matrix = pattern.GetOptionalArray("Matrix");
  return matrix ? WideMatrixConcat(store::ReadWideMatrix(*matrix), base_matrix) : base_matrix;
}

/// The whole point of shading space that the middle of the clip shows, where `matrix` is too far for 16.16.
WidePoint ShadingOrigin(const WideMatrix& matrix, const IntRect& clip) {
  // A zero origin leaves shading space as it is, which is enough when the matrix fits.
  if (matrix.FitsFixed()) return {};
  const Point<double> middle = PointAtMiddle(matrix, clip);
  return {WideFixed::FromDouble(std::round(middle.x)), WideFixed::FromDouble(std::round(middle.y))};
}

}  // namespace

/// The shading fills the clip, at the alpha of fills. Under a matrix too far for 16.16, its space is rebased
/// on the whole point that the middle of the clip shows.
void RenderConsumer::DrawShading(const store::Object& shading) {
  im::PlaneWalkerGroup walkers(Context());
  const WideMatrix& ctm = State().WideCtm();
  const WidePoint origin = ShadingOrigin(ctm, State().DeviceClipBox());
  const ShadingRenderContext context = {walkers, clip_.Bounds(), ctm,
                                        ColorsWithin(GetContentRecord().GetResources()), origin};
  // The operator looks up named colour spaces in the resources of the current content, unlike a
  // shading pattern, which uses those of its binding.
  im::RasterPainter* colors = MakeShadingPainter(context, shading.AsDictionary(), ShadingUse::Operator);
  if (!colors) return target_.listener.OnEvent(kUnsupportedShadingEvent);

  ReportTransparency(PaintRole::Fill);
  im::RasterPainter& alpha = im::MakeOpacityPainter(walkers, State().compositing.fill_alpha);
  // Full coverage, the fill alpha and the shading's colours are composed in this order, and the
  // clip alone bounds the result.
  im::PaintComposition(target_.group, walkers, clip_, {im::MakeFullCoveragePainter(), alpha, *colors});
  AccumulatePainted(target_.group.Bounds());
  EndMark();
}

im::RasterPainter& RenderConsumer::MakePatternPainter(im::PlaneWalkerGroup& walkers, PaintRole role,
                                                      const IntRect& band, const store::Dictionary& pattern) {
  // The colour of this role must be a pattern here, for the binding is dereferenced without a
  // test.
  const PatternBinding& binding = *State().GetColor(role).Pattern();
  const WideMatrix matrix = ReadPatternMatrix(pattern, binding.base_matrix);
  const auto type = static_cast<PatternType>(pattern.GetInteger("PatternType"));
  if (type == PatternType::Tiling) return MakeTilingPatternPainter(walkers, role, band, pattern, matrix);
  // A PatternType other than 1 or 2 ends here as malformed content.
  Require(Context(), type == PatternType::Shading);

  const WidePoint origin = ShadingOrigin(matrix, State().DeviceClipBox());
  const ShadingRenderContext context = {walkers, band, matrix, ColorsWithin(binding.resources), origin};
  if (auto* colors = MakeShadingPainter(context, pattern.GetDictionary("Shading"), ShadingUse::Pattern)) {
    return *colors;
  }
  // As with sh, a shading that cannot be drawn leaves what lies below in sight.
  target_.listener.OnEvent(kUnsupportedShadingEvent);
  // An empty painter lets the caller finish its mark as usual, with nothing added to the page.
  return im::MakeEmptyPainter();
}

im::RasterPainter& RenderConsumer::MakeTilingPatternPainter(im::PlaneWalkerGroup& walkers, PaintRole role,
                                                            const IntRect& band,
                                                            const store::Dictionary& pattern,
                                                            const WideMatrix& matrix) {
  AppContext& ctx = Context();
  const TilingPlacement placement = ReadTilingPattern(pattern, matrix, State().DeviceClipBox());
  const im::TilingPattern& geometry = placement.geometry;
  if (geometry.uncolored) {
    const Paint& paint = State().GetColor(role);
    // An uncoloured cell gives only shape, so its colour has to come from the components set along
    // with the pattern name, read in the space beneath the Pattern space. A pattern selected by
    // name alone has none and is refused.
    Require(ctx, paint.HasComponents() && paint.Space().HasUnderlyingSpace());
  }

  // A cell sees no resources but its own.
  content::DisplayList cell(ctx, New<content::FormXObjectContentRecord>(ctx, content::Resources(), pattern),
                            GetColorSpaceContext(), nullptr, DecodeAllowance());
  im::RasterPainter& tiles =
      im::MakePatternTiler(walkers, band, geometry,
                           [&](im::TransparencyGroup& group, const Matrix& cell_matrix, const IntRect& clip) {
                             RenderPatternCell(cell, group, cell_matrix, placement.content, clip);
                           });
  // Coloured tiles carry their own colours. Uncoloured ones go on to serve as the shape through
  // which the role's solid colour is painted.
  if (!geometry.uncolored) return tiles;
  return im::ComposePainter(walkers, im::kTranslucentLayout, band, tiles, MakeSolidPainter(walkers, role));
}

void RenderConsumer::RenderPatternCell(content::DisplayList& list, im::TransparencyGroup& group,
                                       const Matrix& matrix, const PathFrame& content, const IntRect& clip) {
  int32_t mark_count = 0;
  // The cell draws into the tiler's group with its own matrix and clip, and its marks are counted
  // from zero. Caches and listener are those of this consumer, and the shared `nested` total makes
  // patterns within patterns add up instead of each starting afresh. The origin and shift tell the
  // consumer how the cell's content was placed.
  const RenderTarget target = {.group = group,
                               .device_matrix = WideMatrix::From(matrix),
                               .caches = target_.caches,
                               .listener = target_.listener,
                               .mark_count = mark_count,
                               .clip = clip,
                               .nesting = InnerNesting(),
                               .nested = &Nested(),
                               .content_origin = content.origin,
                               .content_shift = content.shift};
  RenderConsumer consumer(Context(), target, list.Record());
  PlayDisplayList(list, consumer);
}

}  // namespace qv::pdf::render
