/*
 * Tops up a small set of workers to match the waiting pages, lets each draw one page at a time,
 * and keeps the count of renders that the wait cursor depends on.
 */
#include "pdf/viewer/render_pool.h"

#include "pdf/viewer/action_queue_thread.h"
#include "pdf/viewer/view_canvas.h"
#include "pdf/viewer/visible_page.h"

namespace qv::pdf::viewer {

void RenderPool::GrowRenderPool() {
  workers_.Prune();
  const size_t wanted = workers_.size() + canvas_.Pages().CountPagesToRender();
  // With two workers left and four pages waiting, 6 is cut to `kMostWorkers`, 3.
  workers_.SetSize(std::min(wanted, kMostWorkers));
}

bool RenderPool::HasNext() { return canvas_.Pages().CountPagesToRender() > 0; }

void RenderPool::RunNext() {
  const VisiblePageHandle page = canvas_.Pages().TakeNextToRender();
  if (!page) return;
  ++renders_in_progress_;
  // Runs on errors too, so the count cannot stick. The cursor itself is left on here.
  const Finally account([this] {
    --renders_in_progress_;
    actions_.Wake();
  });
  ShowWaitCursor(true);
  RunAndReport(ctx_, host_, [&] { page->Render(); });
}

void RenderPool::UpdateWaitCursor() {
  if (renders_in_progress_ == 0) HideWaitCursor();
}

void RenderPool::ShowWaitCursor(bool show) {
  if (std::exchange(wait_cursor_shown_, show) != show) host_.SetWaitCursor(show);
}

}  // namespace qv::pdf::viewer
