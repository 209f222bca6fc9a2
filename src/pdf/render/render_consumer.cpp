/*
 * Turns coverages into composited marks and keeps account of them. PaintCoverage joins a coverage
 * to an alpha and a colour source, composites it through the clip into the group, and gathers the
 * touched pixels in dirty_. EndMark closes the mark, so several coverages can make up one mark and
 * be reported together. Colour sources fall back from pattern to solid to empty.
 */
#include "pdf/render/render_consumer.h"

#include "im/mark.h"

namespace qv::pdf::render {

// The clip is read from the base's state, which InitialState has already cut to the group's
// bounds.
RenderConsumer::RenderConsumer(AppContext& ctx, const RenderTarget& target,
                               const content::ContentRecord& record)
    : GStateConsumer(ctx, target.caches, target.InitialState(ctx, record.GetResources()), record,
                     target.nesting, target.nested),
      target_(target),
      clip_(im::ClipRegion::InitFromRect(State().DeviceClipBox())),
      solid_colors_{SolidColorCache(ctx), SolidColorCache(ctx)} {}

void RenderConsumer::SetExtGState(const content::ExtGState& parameters) {
  if (parameters.has_soft_mask) target_.listener.OnEvent(kSoftMaskEvent);
  GStateConsumer::SetExtGState(parameters);
}

void RenderConsumer::PaintCoverage(im::PlaneWalkerGroup& walkers, im::RasterPainter& coverage,
                                   PaintRole role) {
  // The colour source is good only within this band, so the band must hold all that the coverage
  // can show through the clip.
  const IntRect band = IntersectRect(coverage.Bounds(), clip_.Bounds());
  if (band.IsEmpty()) return;
  const im::Mark mark = {coverage, im::MakeOpacityPainter(walkers, State().compositing.Alpha(role)),
                         MakeColorSourcePainter(walkers, role, band)};
  AccumulatePainted(im::PaintComposition(target_.group, walkers, clip_, mark));
}

void RenderConsumer::ReportTransparency(PaintRole role) {
  const Compositing& compositing = State().compositing;
  if (compositing.blend_mode != content::BlendMode::Normal) target_.listener.OnEvent(kBlendModeEvent);
  if (compositing.Alpha(role) != 1_fx) target_.listener.OnEvent(kConstantAlphaEvent);
}

void RenderConsumer::AccumulatePainted(const IntRect& painted) {
  const IntRect visible = IntersectRect(painted, clip_.Bounds());
  if (!visible.IsEmpty()) dirty_ = RectUnion(dirty_, visible);
}

void RenderConsumer::EndMark() {
  // Counted before the report, because the listener reads the count while it is being notified.
  target_.mark_count = WrappingAdd(target_.mark_count, 1);
  // The exchange empties dirty_, so the next mark starts from nothing.
  NotifyPainted(std::exchange(dirty_, {}));
  YieldIfAllowed(Context());
}

im::RasterPainter& RenderConsumer::MakeColorSourcePainter(im::PlaneWalkerGroup& walkers, PaintRole role,
                                                          const IntRect& band) {
  const Paint& paint = State().GetColor(role);
  if (paint.Space().kind != pdfcolor::ColorSpaceKind::Pattern) return MakeSolidPainter(walkers, role);
  // A Pattern space with no pattern chosen paints nothing, but a name missing from the resources
  // falls back to the underlying colour.
  const PatternBinding* binding = paint.Pattern();
  if (!binding) return im::MakeEmptyPainter();
  const auto pattern = content::FindOptionalResourceDictionary(binding->resources, "Pattern", binding->name);
  return pattern ? MakePatternPainter(walkers, role, band, *pattern) : MakeSolidPainter(walkers, role);
}

im::RasterPainter& RenderConsumer::MakeSolidPainter(im::PlaneWalkerGroup& walkers, PaintRole role) {
  const Paint& paint = State().GetColor(role);
  const pdfcolor::ColorSpaceRecord& space = paint.Space();
  if (space.is_none || (space.kind == pdfcolor::ColorSpaceKind::Pattern && !space.HasUnderlyingSpace())) {
    return im::MakeEmptyPainter();
  }
  if (!target_.HasColor()) return im::MakeSolidColorPainter(walkers, {});
  // Each role has its own cache, so alternating fills and strokes do not push out each other's
  // colour.
  return im::MakeSolidColorPainter(
      walkers, solid_colors_[static_cast<size_t>(role)].Convert(target_, paint, State().intent));
}

}  // namespace qv::pdf::render
