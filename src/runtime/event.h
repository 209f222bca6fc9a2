#pragma once

#include "runtime/thread.h"

namespace qv {

class Scheduler;

/// Something that threads wait for. It outlives its waiters.
class Event {
 public:
  enum class Mode {
    AutoReset,    ///< Each signal lets one wait through: the one that began last.
    ManualReset,  ///< The signal lets all waits through until `Reset`.
  };

  Event(AppContext& ctx, Mode mode);
  Event(const Event&) = delete;

  /// Raises `ThreadAborted`.
  void Wait();

  /// Never switches: those woken run when their turn comes.
  void Set();
  void Reset() { signalled_ = false; }
  bool IsSet() const { return signalled_; }

 private:
  Scheduler& scheduler_;
  ThreadRing waiters_;
  Mode mode_;
  bool signalled_ = false;
};

}  // namespace qv
