/*
 * Takes changes to a view through layout, redraw and notification, in that order, with the pixels
 * guarded by the library lock. Update runs the changes and then tries to refresh without waiting;
 * if the lock is taken, it wakes the action thread, whose idle work tries again. What is still due
 * is kept in flags, so an attempt that finds the lock taken loses nothing. DrawUnderLock is the
 * waiting counterpart, and does the pending work before it lets go of the lock.
 */
#include "pdf/viewer/page_view_context.h"

#include "pdf/viewer/visible_page.h"
#include "runtime/time_limit.h"

namespace qv::pdf::viewer {

class PageViewContext::UpdateSelectionAction final : public Action {
 public:
  explicit UpdateSelectionAction(PageViewContext& view) : view_(view) {}

  void Run() override { view_.RedrawSelection(); }

 private:
  PageViewContext& view_;
};

PageViewContext::PageViewContext(AppContext& ctx, DocViewContext& document, CTessikViewBase& host,
                                 ViewSize size, const ScrollBars& scroll_bars, const Destination* destination)
    : DocViewContextListener(document),
      PageGeometryListener(document.PageInfos()),
      ctx_(ctx),
      document_(document),
      host_(host),
      library_lock_(ctx, 1),
      layout_(ctx, document.PageInfos(), size, scroll_bars) {
  const auto go_to_start = [&] {
    destination ? destinations_.RestoreState(*destination) : destinations_.PerformOpenAction();
  };
  // One update spans the whole start, so no position on the way to it is drawn.
  Update([&] { RunAndReport(ctx, host, [&] { RunWithTimeLimit(ctx, go_to_start); }); });
}

const PageLayout& PageViewContext::UpdateLayout() {
  if (layout_.IsDirty()) {
    layout_.Update();
    redraw_needed_ = true;
    // Even a mere query may find the layout dirty. Outside an update nobody else would see to the
    // redraw; inside one, its end does.
    if (update_depth_ == 0) actions_.Wake();
  }
  return layout_;
}

void PageViewContext::SetViewSize(ViewSize size) {
  if (size == layout_.Settings().view_size) return;
  UpdateLayout();
  // Must be captured while the layout still has the old size, and after pending changes have been
  // worked in.
  const ViewPositionRequest position =
      layout_.CaptureViewPosition(ViewPositionRequest::Kind::TopLeftAnchor, layout_.FirstVisiblePage());
  ChangeLayout([&](LayoutSettings& settings) {
    settings.view_size = size;
    settings.position = position;
  });
}

void PageViewContext::ForceFullRedraw() {
  // Both flags are needed: Redraw returns early without `redraw_needed_`, whatever the other says.
  Update([this] { redraw_needed_ = full_redraw_needed_ = true; });
}

void PageViewContext::GeometryChanged() {
  Update([this] { layout_.Invalidate(); });
}

void PageViewContext::ChangeLayout(FunctionRef<void(LayoutSettings&)> change) {
  Update([&] { change(layout_.Change()); });
}

void PageViewContext::Update(FunctionRef<void()> changes) {
  // Runs if `changes` throws or the lock is taken.
  Finally leave_to_idle_work([this] { actions_.Wake(); });
  {
    // The depth must be back down before TryToRefresh looks at it. With two nested updates it goes
    // 1, 2, 1, 0: the inner end sees 1 and does nothing, the outer sees 0 and refreshes.
    ++update_depth_;
    const Finally close([this] { --update_depth_; });
    changes();
  }
  if (TryToRefresh()) leave_to_idle_work.Dismiss();
}

bool PageViewContext::TryToRefresh() {
  if (update_depth_ > 0) return true;
  UpdateLayout();
  const SemaphoreLock attempt(library_lock_, SemaphoreLock::IfFree{});
  if (!attempt) return false;
  Redraw();
  NotifyView();
  return true;
}

void PageViewContext::DrawUnderLock(FunctionRef<void()> draw) {
  // Whoever found the lock taken has left its work pending.
  const Finally wake([this] { actions_.Wake(); });
  // Declared after `wake`, so it is released first, and the woken thread does not run into this
  // lock.
  const SemaphoreLock lock(library_lock_);
  // Set before drawing, so that what a failed `draw` left on the back buffer still gets shown.
  notification_needed_ = true;
  draw();
  if (update_depth_ > 0) return;
  UpdateLayout();
  Redraw();
  NotifyView();
}

void PageViewContext::Redraw() {
  if (!redraw_needed_) return;
  const NoYieldScope no_yield(ctx_);
  // A redraw that ran out of memory has evicted geometry that the layout went by.
  if (std::exchange(redraw_unfinished_, true)) layout_.Update();
  canvas_.Redraw(full_redraw_needed_);
  // Reached only on success; after an error the flags stay set and the next attempt starts over.
  redraw_needed_ = full_redraw_needed_ = redraw_unfinished_ = false;
  notification_needed_ = pages_changed_ = true;
  actions_.Wake();
}

void PageViewContext::NotifyView() {
  // Cleared first, so that a request made during the host's calls is kept for the next round.
  if (!std::exchange(notification_needed_, false)) return;
  host_.BlitSurface(BackBuffer());
  host_.UpdateScrollBars();
  host_.OnPageOrZoomChanged(layout_.CurrentPage(), layout_.Zoom());
}

void PageViewContext::DoIdleWork() {
  render_pool_.UpdateWaitCursor();
  TryToRefresh();
  if (pages_changed_) {
    document_.PageInfos().RequestPages(layout_.VisiblePages());
    render_pool_.GrowRenderPool();
    // Cleared only now, so that if the request or the pool's growth fails, the next idle work
    // repeats both.
    pages_changed_ = false;
    // Not from within the redraw: one that kept failing would keep posting actions, which redraw.
    for (const VisiblePageHandle& page : canvas_.Pages()) page->PostRedrawSelection();
    links_.RefreshLinkFocus();
  }
  pointer_.HandlePendingMove();
}

void PageViewContext::SelectionChanged() {
  // A fiber redraws at once, but may be aborted half-way. The main thread must never wait for the lock, even
  // where it may yield.
  actions_.Post(New<UpdateSelectionAction>(ctx_, *this));
  if (ctx_.CurrentThread().MayYield() && !ctx_.Scheduler().OnMainThread()) RedrawSelection();
}

void PageViewContext::RedrawSelection() {
  // A list of its own, because redrawing a selection may yield and the canvas may change its pages
  // meanwhile.
  const VisiblePageList pages = canvas_.Pages();
  for (const VisiblePageHandle& page : pages) page->RedrawSelection();
}

}  // namespace qv::pdf::viewer
