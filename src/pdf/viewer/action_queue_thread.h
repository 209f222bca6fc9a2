// The fiber that runs a view's actions, which may read the file or wait, one at a time.
#pragma once

#include "pdf/viewer/host_interfaces.h"
#include "runtime/event.h"
#include "runtime/thread_handle.h"
#include "runtime/vector.h"

namespace qv::pdf::viewer {

/// Work on a view that may read the file or wait, and so must stay off the main thread. Make one with `New`,
/// with references to the parts of the view that it calls: the queue, which holds it, goes before them.
class Action {
 public:
  /// An error ends the action and goes to the host's `OnViewError`.
  virtual void Run() = 0;

 protected:
  ~Action() = default;
};

/// Runs a step of one of a view's fibers in a frame of its arena. An error goes to the host, and no further.
void RunAndReport(AppContext& ctx, CTessikViewBase& host, FunctionRef<void()> step);

/// What the action thread does for the view that it serves between actions.
class IdleWork {
 public:
  /// It may raise.
  virtual void DoIdleWork() = 0;

 protected:
  ~IdleWork() = default;
};

/// The fiber that runs a view's actions, one at a time in the order of their posting, and its idle work
/// between them. Each step reports its error to `host`. Actions that have not run when it goes are dropped.
class ActionQueueThread {
 public:
  ActionQueueThread(AppContext& ctx, CTessikViewBase& host, IdleWork& idle_work);

  /// Raises `OutOfMemory`.
  void Post(Owned<Action> action);

  /// Has the idle work done soon.
  void Wake() { wake_.Set(); }

 private:
  class Thread;

  void Run();
  void RunNextAction();

  AppContext& ctx_;
  CTessikViewBase& host_;
  IdleWork& idle_work_;
  Event wake_;
  Vector<Owned<Action>> queue_;
  ThreadHandle thread_;
};

}  // namespace qv::pdf::viewer
