#include "pdf/viewer/render_pool.h"

#include "pdf/viewer/page_view_context.h"
#include "pdf/viewer/visible_page.h"

namespace qv::pdf::viewer {

void RenderPool::GrowRenderPool() {
  workers_.Prune();
  const size_t wanted = workers_.size() + view_.Canvas().Pages().CountPagesToRender();
  workers_.SetSize(std::min(wanted, kMostWorkers));
}

bool RenderPool::HasNext() { return view_.Canvas().Pages().CountPagesToRender() > 0; }

void RenderPool::RunNext() {
  const VisiblePageHandle page = view_.Canvas().Pages().TakeNextToRender();
  if (!page) return;
  ++renders_in_progress_;
  const Finally account([this] {
    --renders_in_progress_;
    view_.Actions().Wake();
  });
  ShowWaitCursor(true);
  view_.RunAndReport([&] { page->Render(); });
}

void RenderPool::UpdateWaitCursor() {
  if (renders_in_progress_ == 0) HideWaitCursor();
}

void RenderPool::ShowWaitCursor(bool show) {
  if (std::exchange(wait_cursor_shown_, show) != show) view_.Host().SetWaitCursor(show);
}

}  // namespace qv::pdf::viewer
