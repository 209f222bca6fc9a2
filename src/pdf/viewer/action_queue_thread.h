// The fiber that runs a view's actions, which may read the file or wait, one at a time.
#pragma once

#include "runtime/event.h"
#include "runtime/thread_handle.h"
#include "runtime/vector.h"

namespace qv::pdf::viewer {

class PageViewContext;

/// Work on a view that may read the file or wait, and so must stay off the main thread. Make one with `New`.
class Action {
 public:
  /// An error ends the action and goes to the host's `OnViewError`.
  virtual void Run(PageViewContext& view) = 0;

 protected:
  ~Action() = default;
};

/// The fiber that runs a view's actions, one at a time in the order of their posting, and its idle work
/// between them. Actions that have not run when it goes are dropped.
class ActionQueueThread {
 public:
  ActionQueueThread(AppContext& ctx, PageViewContext& view);

  /// Raises `OutOfMemory`.
  void Post(Owned<Action> action);

  /// Has the idle work done soon.
  void Wake() { wake_.Set(); }

 private:
  class Thread;

  void Run();
  void RunNextAction();

  AppContext& ctx_;
  PageViewContext& view_;
  Event wake_;
  Vector<Owned<Action>> queue_;
  ThreadHandle thread_;
};

}  // namespace qv::pdf::viewer
