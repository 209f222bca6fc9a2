#pragma once

#include "pdf/viewer/host_interfaces.h"
#include "runtime/thread_pool.h"

namespace qv::pdf::viewer {

class ActionQueueThread;
class ViewCanvas;

/// The fibers that draw a view's pages, each a different one, and the wait cursor that shows while they do.
/// Workers are started when pages wait and leave when none does.
///
/// The pages are those of `canvas` that wait; a worker that is done wakes `actions`, and the cursor and the
/// errors go to `host`. Destroying it aborts the workers and ends the wait cursor, for which these must still
/// exist.
class RenderPool final : private ThreadPool::Work {
 public:
  static constexpr size_t kMostWorkers = 3;

  RenderPool(AppContext& ctx, CTessikViewBase& host, const ViewCanvas& canvas, ActionQueueThread& actions)
      : ctx_(ctx), host_(host), canvas_(canvas), actions_(actions), workers_(ctx, *this) {}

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

  AppContext& ctx_;
  CTessikViewBase& host_;
  const ViewCanvas& canvas_;
  ActionQueueThread& actions_;
  int32_t renders_in_progress_ = 0;
  bool wait_cursor_shown_ = false;
  Finalizer<&RenderPool::HideWaitCursor> cursor_ender_{this};
  ThreadPool workers_;
};

}  // namespace qv::pdf::viewer
