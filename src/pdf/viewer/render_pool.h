#pragma once

#include "runtime/thread_pool.h"

namespace qv::pdf::viewer {

class PageViewContext;

/// The fibers that draw a view's pages, each a different one, and the wait cursor that shows while they do.
/// Workers are started when pages wait and leave when none does.
///
/// Destroying it aborts them and ends the wait cursor, for which the rest of the view must still exist.
class RenderPool final : private ThreadPool::Work {
 public:
  static constexpr size_t kMostWorkers = 3;

  RenderPool(AppContext& ctx, PageViewContext& view) : view_(view), workers_(ctx, *this) {}

  /// Starts workers for the pages that wait. Raises `OutOfMemory`.
  void GrowRenderPool();

  /// Ends the wait cursor unless a page is being drawn. An aborted worker leaves this to the idle work, which
  /// keeps the host from being called in the middle of a redraw.
  void UpdateWaitCursor();

 private:
  void RunNext() override;
  bool HasNext() override;

  void ShowWaitCursor(bool show);
  void HideWaitCursor() { ShowWaitCursor(false); }

  PageViewContext& view_;
  int32_t renders_in_progress_ = 0;
  bool wait_cursor_shown_ = false;
  Finalizer<&RenderPool::HideWaitCursor> cursor_ender_{this};
  ThreadPool workers_;
};

}  // namespace qv::pdf::viewer
