/*
 * Places a page on the back buffer and has its missing pixels drawn and copied in steps.
 * `UpdateGeometry` lays down a blank sheet, reuses old pixels and records in `history_` what is
 * owed; `Render` then runs passes on a worker, which hand their buffers to `ShowRendered`. The
 * flag `stale_` links the two sides: a change that needs other pixels sets it, and a pass that
 * meets it raises `kStalePage`, upon which `Render` starts over. `blank_sheet_` tracks untouched
 * paper, so it is forgotten when an overlay is redrawn outside a copy.
 */
#include "pdf/viewer/visible_page.h"

#include "pdf/viewer/action_queue_thread.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/page_drawing.h"
#include "pdf/viewer/render_pass.h"
#include "pdf/viewer/view_updates.h"
#include "pdf/viewer/visible_page_list.h"

namespace qv::pdf::viewer {
namespace {

constexpr im::DeviceColor kBlack;
constexpr int32_t kShadowOffset = 2;

class VisiblePageExposedAction final : public Action {
 public:
  explicit VisiblePageExposedAction(VisiblePage& page) : page_(&page) {}

  void Run() override { page_->RedrawSelection(); }

 private:
  // The handle keeps the page alive while the action waits in the queue. If the page was abandoned
  // meanwhile, `RedrawSelection` does nothing.
  VisiblePageHandle page_;
};

/// A white sheet with a black edge and a shadow. The white is that of the paper on which pages are drawn,
/// and is left owed, since the page's own pixels may cover it before anyone looks.
void DrawPlaceholder(AppContext& ctx, const PagePlacement& placement, const Region& exposed) {
  OffscreenSurface& surface = *placement.surface;
  const IntRect sheet = placement.SurfaceRect();
  const Region around = Region::Combine(ctx, exposed, Region(ctx, sheet), RegionOperation::Difference);
  // A sheet spanning 10 to 110 gets an edge from 9 to 111 and a shadow from 12 to 112; `around`
  // cuts out the sheet itself.
  for (const IntRect& black :
       {RectInset(sheet, -1, -1), OffsetRectSaturating(sheet, kShadowOffset, kShadowOffset)}) {
    im::FillSurfaceRect(surface.CoverTarget(black, around), kBlack, black, around);
  }
  surface.OwePaper(Region::Combine(ctx, exposed, Region(ctx, sheet), RegionOperation::Intersection));
}

}  // namespace

VisiblePage::VisiblePage(AppContext& ctx, const PageSurroundings& surroundings, int32_t index)
    : ctx_(ctx),
      surroundings_(surroundings),
      index_(index),
      info_(surroundings.document.PageInfos().FindOrCreatePageInfo(index)),
      overlays_(ctx, surroundings, index, placement_),
      history_(ctx),
      blank_sheet_(ctx) {}

UpdateHistory::Change VisiblePage::ChangeTo(const PagePlacement& placement, bool full_redraw) const {
  const WideMatrix& from = placement_.frame.matrix;
  const WideMatrix& to = placement.frame.matrix;
  const Fixed16_16 scale = CommonScale(from.Linear().Narrow(), to.Linear().Narrow());
  // A page not yet placed has no surface and so counts as lost, as does one whose geometry changed
  // or any in reflow mode.
  const bool same_page = placement_.surface && geometry_.SameGeometry(info_->geometry) &&
                         surroundings_.view.Layout().Mode() != LayoutMode::Reflow;
  // Two zooms can be so close that their quotient is 1.
  return {.scale = scale, .full_redraw = full_redraw || from != to, .lost = !same_page || scale == 0_fx};
}

void VisiblePage::UpdateGeometry(const PagePlacement& placement, const Region& exposed, bool full_redraw) {
  // Compares with the old placement and geometry, so it must run before both are overwritten.
  const UpdateHistory::Change change = ChangeTo(placement, full_redraw);
  const PagePlacement before = std::exchange(placement_, placement);
  geometry_ = info_->geometry;
  held_back_ = false;

  const IntRect sheet = placement.SurfaceRect();
  DrawPlaceholder(ctx_, placement, exposed);
  Region blank = Region::Combine(ctx_, exposed, Region(ctx_, sheet), RegionOperation::Intersection);
  // From surface to page pixels; the saturating negation keeps an extreme corner from overflowing.
  blank.Translate({IntSubSat(0, sheet.x0), IntSubSat(0, sheet.y0)});
  // Pixels that stay where they were keep what is known of them.
  const bool in_place = placement.surface == before.surface && sheet == before.SurfaceRect();
  if (in_place) blank.CombineWith(blank_sheet_, RegionOperation::Union);
  blank_sheet_ = std::move(blank);
  if (!change.lost && placement.surface != before.surface) {
    Region stretched(
        ctx_, placement.surface->StretchFrom(*before.surface, before.SurfaceRect(), placement.SurfaceRect()));
    stretched.Translate({IntSubSat(0, sheet.x0), IntSubSat(0, sheet.y0)});
    blank_sheet_.CombineWith(stretched, RegionOperation::Difference);
  }

  const IntRect visible = placement.VisibleRect();
  // Reads the former visible area, so it has to precede `SetVisible`. A page that merely scrolls
  // partly out of view brings nothing new and keeps its worker.
  const bool nothing_new = visible.IsEmpty() || history_.Visible().Contains(visible);
  history_.SetVisible(visible, change);
  if (!nothing_new || change.lost || change.full_redraw) StopRendering();
}

void VisiblePage::Abandon() {
  // Cleared before stopping, so a worker that abandons its own page finds no surface on its next
  // round and ends.
  placement_.surface = nullptr;
  StopRendering();
}

void VisiblePage::StopRendering() {
  stale_ = true;
  // A worker cannot join itself; it notices `stale_` at its next report instead.
  if (worker_ && worker_ != &ctx_.CurrentThread().Principal()) ctx_.Scheduler().Join(*worker_);
}

bool VisiblePage::NeedsRendering() const {
  return !worker_ && !held_back_ && surroundings_.document.PageInfos().IsPageAvailable(index_) &&
         history_.NeedsPaint(target_generation_);
}

void VisiblePage::Render() {
  const ScopedValue rendering(worker_, &ctx_.CurrentThread());
  for (;;) {
    const auto error = Try(ctx_, [this] {
      surroundings_.document.PageInfos().UpdatePageInfo(index_);
      // Cleared before the area is computed, so a change from here on marks the pass stale again
      // and is not lost.
      stale_ = false;
      const IntRect area = history_.AreaFor(UpdateHistory::kComplete);
      if (placement_.surface && !area.IsEmpty()) RenderPass(ctx_, *this, area).Run();
    });
    if (!error) return;
    if (!error->Is(kStalePage)) {
      // An error after a partial show lowers the goal to what was reached; nothing needs paint
      // then, and the page is not held back.
      held_back_ = history_.NeedsPaint(target_generation_);
      ThrowError(ctx_, *error);
    }
  }
}

void VisiblePage::DrawContent(im::TransparencyGroup& group, IntPoint corner,
                              PageDrawing::Report report) const {
  const Matrix orientation = surroundings_.document.PageInfos().Orientation(geometry_);
  PageDrawing(ctx_, surroundings_, group, orientation, placement_.frame.MatrixFrom(corner), geometry_.origin,
              report)
      .DrawPage(index_);
}

bool VisiblePage::ShowRendered(im::TransparencyGroup& group, IntPoint corner, const IntRect& painted,
                               int32_t generation) {
  bool all_copied = false;
  surroundings_.view.DrawUnderLock([&] {
    // Checked under the lock, because the page can go stale during the wait for it.
    if (!stale_) all_copied = CopyRendered(group, corner, painted, generation);
  });
  RaiseIfStale();
  return all_copied;
}

bool VisiblePage::CopyRendered(im::TransparencyGroup& group, IntPoint corner, const IntRect& painted,
                               int32_t generation) {
  // From the group's pixels to the page's, in which the history and `blank_sheet_` are kept.
  const Region within(ctx_, OffsetRectSaturating(IntersectRect(painted, group.Bounds()), corner.x, corner.y));
  const Region copied =
      Region::Combine(ctx_, within, history_.RegionToCopy(generation), RegionOperation::Intersection);
  Region fresh = copied;
  Region still_blank(ctx_);
  if (overlays_.LeavesPaperBlank()) {
    // Paper that no mark has reached is on the blank sheet already, overlays and all, where the back buffer
    // holds the sheet's white. Where it only owes that white, the copy brings the paper along, so that no
    // pixel there is written twice.
    Region reached = group.Reached(ctx_);
    reached.Translate(corner);
    Region held = blank_sheet_;
    if (!placement_.surface->OwedPaper().IsEmpty()) {
      Region owed = placement_.surface->OwedPaper();
      owed.Translate(placement_.Origin());
      held.CombineWith(owed, RegionOperation::Difference);
    }
    if (!held.IsEmpty()) {
      // If rows 0 to 99 are copied, 50 to 99 hold white and marks reached 60 to 69, only rows 0 to
      // 49 and 60 to 69 are written.
      fresh = Region::Combine(ctx_, copied, Region::Combine(ctx_, held, reached, RegionOperation::Difference),
                              RegionOperation::Difference);
    }
    still_blank = Region::Combine(ctx_, blank_sheet_, fresh, RegionOperation::Union);
    still_blank.CombineWith(reached, RegionOperation::Difference);
  } else {
    still_blank = Region::Combine(ctx_, blank_sheet_, fresh, RegionOperation::Difference);
  }
  // An error on the way leaves nothing known.
  ForgetBlankSheet();
  {
    const TransientHeap::Frame frame(ctx_.Arena());
    im::PlaneWalkerGroup walkers(ctx_);
    Region in_group = fresh;
    in_group.Translate({IntSubSat(0, corner.x), IntSubSat(0, corner.y)});
    im::EncodeGroupBand(placement_.CoverTarget(in_group.Bounds(), in_group, corner), walkers, group,
                        in_group.Bounds(), in_group);
  }
  overlays_.DrawOver(fresh);
  blank_sheet_ = std::move(still_blank);

  const bool all_copied = Region::Combine(ctx_, within, copied, RegionOperation::Difference).IsEmpty();
  // Recorded last, so that an error above leaves these pixels owed at their old generation.
  history_.Advance(generation);
  return all_copied;
}

void VisiblePage::RaiseIfStale() const {
  if (stale_) ThrowError(ctx_, kStalePage);
}

void VisiblePage::PostRedrawSelection() {
  if (!overlays_.ShowsSelection()) surroundings_.actions.Post(New<VisiblePageExposedAction>(ctx_, *this));
}

void VisiblePage::RedrawSelection() {
  if (!placement_.surface || overlays_.ShowsSelection()) return;
  surroundings_.view.DrawUnderLock([this] {
    // The page may have been abandoned while this waited for the lock.
    if (!placement_.surface) return;
    ForgetBlankSheet();
    overlays_.RedrawSelection();
  });
}

void VisiblePage::RedrawLinkOverlays() {
  // Otherwise a later copy could skip bare paper that an overlay now covers.
  ForgetBlankSheet();
  overlays_.RedrawLinkOverlays();
}

}  // namespace qv::pdf::viewer
