#include "pdf/viewer/render_pass.h"

namespace qv::pdf::viewer {
namespace {

constexpr std::chrono::milliseconds kFirstCopyDelay(100);
constexpr std::chrono::milliseconds kCopyInterval(200);

/// Nested forms can make more marks than can be counted. Even the generation of an error after the last of
/// them must stay below that of a complete page.
constexpr int32_t kLastUnfinishedGeneration = UpdateHistory::kComplete - 2;

/// A pass counts its pixels from the last multiple of this at or before its area, across and down, so that
/// the rasteriser sees numbers near its origin however far into a large page the area lies. Moving by whole
/// pixels keeps every fraction of paths and glyphs, but an image's inverse map rounds anew and may move a
/// level, so a page of up to this many pixels each way is drawn from its own corner.
constexpr int32_t kCornerStep = 16'384;

IntPoint CornerOf(const IntRect& area) { return {area.x0 & -kCornerStep, area.y0 & -kCornerStep}; }

}  // namespace

RenderPass::RenderPass(AppContext& ctx, VisiblePage& page, const IntRect& area)
    : ctx_(ctx),
      page_(page),
      frame_(ctx_.Arena()),
      corner_(CornerOf(area)),
      pixels_(ctx_, ctx_.Arena(), OffsetRectSaturating(area, -corner_.x, -corner_.y), im::kPageLayout),
      group_(ctx_, ctx_.Arena(), pixels_.Bounds(), pixels_, paper_, im::BackdropFill::WhereMarked),
      next_copy_(ctx_, kFirstCopyDelay) {}

void RenderPass::Run() {
  const auto error = Try(ctx_, [this] {
    RenderPage();
    page_.SetGoal(UpdateHistory::kComplete);
    FinalReport(UpdateHistory::kComplete);
  });
  if (!error) return;
  if (!error->Is(kStalePage)) FinishEarly(*error);
  ThrowError(ctx_, *error);
}

void RenderPass::RenderPage() {
  page_.DrawContent(group_, corner_,
                    [this](int32_t marks, const IntRect& painted) { ReportProgress(marks, painted); });
}

void RenderPass::FinishEarly(const ErrorRecord& error) {
  const int32_t generation = generation_ + 1;
  // A damaged page gets no further than this, even if another pass counted more marks on the way. Only where
  // memory ran out are the pixels from before the better ones.
  if (!error.Is(RuntimeCode::OutOfMemory)) page_.Rewind(generation);
  Try(ctx_, [&] { FinalReport(generation); });
  page_.RaiseIfStale();
  if (last_blitted_generation_ == 0) return;
  page_.SetGoal(last_blitted_generation_);
  page_.Rewind(last_blitted_generation_);
}

void RenderPass::ReportProgress(int32_t marks, const IntRect& painted) {
  page_.RaiseIfStale();
  generation_ = std::clamp(marks, generation_, kLastUnfinishedGeneration);
  painted_ = RectUnion(painted_, painted);
  if (next_copy_.Expired()) Show(generation_);
}

void RenderPass::FinalReport(int32_t generation) {
  painted_ = kUnboundedRect;
  Show(generation);
}

void RenderPass::Show(int32_t generation) {
  // What was painted outside the region is still due once the pass has caught up with the pixels there.
  if (page_.ShowRendered(group_, corner_, painted_, generation)) painted_ = {};
  last_blitted_generation_ = generation;
  next_copy_ = Deadline(ctx_, kCopyInterval);
}

}  // namespace qv::pdf::viewer
