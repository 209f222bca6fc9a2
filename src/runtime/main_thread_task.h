#pragma once

#include <optional>

#include "runtime/event.h"
#include "runtime/linked_list.h"
#include "runtime/shared_ref.h"

namespace qv {

/// Work that a fiber hands to the user-interface thread, such as a dialog. Make one with `New`.
///
/// The poster can be aborted while the task runs, so a task owns its arguments and results and borrows
/// nothing from the poster's stack. A task whose poster is aborted before it starts does not run.
class MainThreadTaskHelper : public RefCounted, public LinkedListElement {
 public:
  /// Returns once the task has run, and raises what it raised. On the main thread it runs at once.
  void PostAndWait();

 protected:
  explicit MainThreadTaskHelper(AppContext& ctx) : ctx_(ctx), done_(ctx, Event::Mode::ManualReset) {}

  /// Called on the main thread, inside a pump.
  virtual void Run() = 0;

 private:
  friend class Scheduler;

  void RunAndSignal();

  AppContext& ctx_;
  Event done_;
  std::optional<ErrorRecord> error_;
};

}  // namespace qv
