#include "pdf/viewer/render_pass.h"

#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/page_drawing.h"
#include "pdf/viewer/view_updates.h"

namespace qv::pdf::viewer {
namespace {

constexpr std::chrono::milliseconds kFirstCopyDelay(100);
constexpr std::chrono::milliseconds kCopyInterval(200);

/// Nested forms can make more marks than can be counted. Even the generation of an error after the last of
/// them must stay below that of a complete page.
constexpr int32_t kLastUnfinishedGeneration = UpdateHistory::kComplete - 2;

}  // namespace

RenderPass::RenderPass(VisiblePage& page, const IntRect& area)
    : ctx_(page.ctx_),
      page_(page),
      frame_(ctx_.Arena()),
      pixels_(ctx_, ctx_.Arena(), area, im::kPageLayout),
      group_(ctx_, ctx_.Arena(), area, pixels_, paper_, im::BackdropFill::WhereMarked),
      next_copy_(ctx_, kFirstCopyDelay) {}

void RenderPass::Run() {
  const auto error = Try(ctx_, [this] {
    RenderPage();
    page_.target_generation_ = UpdateHistory::kComplete;
    FinalReport(UpdateHistory::kComplete);
  });
  if (!error) return;
  if (!error->Is(kStalePage)) FinishEarly(*error);
  ThrowError(ctx_, *error);
}

void RenderPass::RenderPage() {
  const auto report = [this](int32_t marks, const IntRect& painted) { ReportProgress(marks, painted); };
  const Matrix orientation = page_.surroundings_.document.PageInfos().Orientation(page_.geometry_);
  PageDrawing(ctx_, page_.surroundings_, group_, orientation, page_.placement_.frame.matrix, report)
      .DrawPage(page_.index_);
}

void RenderPass::FinishEarly(const ErrorRecord& error) {
  const int32_t generation = generation_ + 1;
  // A damaged page gets no further than this, even if another pass counted more marks on the way. Only where
  // memory ran out are the pixels from before the better ones.
  if (!error.Is(RuntimeCode::OutOfMemory)) page_.history_.Rewind(generation);
  Try(ctx_, [&] { FinalReport(generation); });
  RaiseIfStale();
  if (last_blitted_generation_ == 0) return;
  page_.target_generation_ = last_blitted_generation_;
  page_.history_.Rewind(last_blitted_generation_);
}

void RenderPass::ReportProgress(int32_t marks, const IntRect& painted) {
  RaiseIfStale();
  generation_ = std::clamp(marks, generation_, kLastUnfinishedGeneration);
  painted_ = RectUnion(painted_, painted);
  if (next_copy_.Expired()) Show(generation_);
}

void RenderPass::FinalReport(int32_t generation) {
  painted_ = kUnboundedRect;
  Show(generation);
}

void RenderPass::Show(int32_t generation) {
  page_.surroundings_.view.DrawUnderLock([&] {
    if (!page_.stale_) BlitRendered(generation);
  });
  RaiseIfStale();
}

void RenderPass::BlitRendered(int32_t generation) {
  const Region painted(ctx_, IntersectRect(painted_, group_.Bounds()));
  const Region copied =
      Region::Combine(ctx_, painted, page_.history_.RegionToCopy(generation), RegionOperation::Intersection);
  const Region reached = group_.Reached(ctx_);
  // Paper that no mark has reached is on the blank sheet already, overlays and all.
  const bool overlays_blank = page_.overlays_.LeavesPaperBlank();
  const Region& blank = page_.blank_sheet_;
  const Region fresh =
      overlays_blank
          ? Region::Combine(ctx_, copied, Region::Combine(ctx_, blank, reached, RegionOperation::Difference),
                            RegionOperation::Difference)
          : copied;
  Region still_blank = overlays_blank ? Region::Combine(ctx_, blank, fresh, RegionOperation::Union)
                                      : Region::Combine(ctx_, blank, fresh, RegionOperation::Difference);
  if (overlays_blank) still_blank.CombineWith(reached, RegionOperation::Difference);
  // An error on the way leaves nothing known.
  page_.ForgetBlankSheet();
  {
    const TransientHeap::Frame frame(ctx_.Arena());
    im::PlaneWalkerGroup walkers(ctx_);
    im::EncodeVisibleBand(page_.placement_.Target(), walkers, group_.MakePainter(walkers), fresh.Bounds(),
                          fresh);
  }
  page_.overlays_.DrawOver(fresh);
  page_.blank_sheet_ = std::move(still_blank);

  // What was painted outside the region is still due once the pass has caught up with the pixels there.
  if (Region::Combine(ctx_, painted, copied, RegionOperation::Difference).IsEmpty()) painted_ = {};
  page_.history_.Advance(generation);
  last_blitted_generation_ = generation;
  next_copy_ = Deadline(ctx_, kCopyInterval);
}

void RenderPass::RaiseIfStale() const {
  if (page_.stale_) ThrowError(ctx_, kStalePage);
}

}  // namespace qv::pdf::viewer
