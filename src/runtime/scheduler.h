#pragma once

#include <chrono>

#include "runtime/fiber_stack_pool.h"
#include "runtime/linked_list.h"
#include "runtime/thread.h"

namespace qv {

class MainThreadTaskHelper;

/// Gives the ready threads their turns, round robin, on the one operating-system thread.
///
/// The head of the ready ring is the thread that is running. The main thread never leaves that ring, so there
/// is always someone to switch to. Whatever switches raises `ThreadAborted` in a thread that was aborted
/// while it was away.
class Scheduler {
 public:
  explicit Scheduler(AppContext& ctx);
  Scheduler(const Scheduler&) = delete;
  ~Scheduler();

  /// Lends the fibers time: runs the posted tasks, then whole rounds with the tasks after each, until the
  /// budget has passed or nobody is ready. An error ends the slice quietly. On a fiber it does nothing.
  void Pump(std::chrono::milliseconds budget);

  /// Whether a pump would have anything to do.
  bool HasWork() const { return OthersAreReady() || !tasks_.empty(); }

  /// Lets every other ready thread have a turn.
  void Yield() {
    if (OthersAreReady()) YieldTo(*Current().next_);
  }

  /// Starts a thread, which first runs at the end of the present round.
  void Start(ThreadImpl& thread);

  /// Aborts another thread and lets it unwind. This never raises: if the caller is aborted meanwhile, it
  /// learns so at its next switch.
  void Join(ThreadImpl& thread);

  /// Puts the running fiber at the head of a ring until `WakeOne` takes it from there.
  void Block(ThreadRing& waiters);

  /// Makes the head of the ring ready, last in the round. Returns false when nobody waits.
  bool WakeOne(ThreadRing& waiters);

  /// Whether the running thread's last `Block` was ended by `WakeOne`, even if an abort came after that.
  bool WasWoken() const { return Current().woken_; }

  /// How the main thread waits: it gives the fibers turns until the condition holds. Raises `OperationFailed`
  /// when none is ready to make it hold.
  void YieldUntil(FunctionRef<bool()> condition);

  /// Queues a task for the next pump, which takes the newest first.
  void Post(MainThreadTaskHelper& task);

  ThreadImpl& Current() const { return *ready_.Head(); }
  ThreadImpl& Main() { return *main_; }
  bool OnMainThread() const { return ready_.Head() == &*main_; }
  FiberStackPool& Stacks() { return stacks_; }

 private:
  bool OthersAreReady() const { return Current().next_ != &Current(); }
  void YieldTo(ThreadImpl& target);
  void SwitchAwayFrom(ThreadImpl& thread);
  void RaiseIfAborted();
  void RunTasks();
  [[noreturn]] static void FiberEntry(void* scheduler);

  AppContext& ctx_;
  FiberStackPool stacks_;
  ThreadRing ready_;
  Unchained<MainThread> main_;
  DoublyLinkedList<MainThreadTaskHelper> tasks_;
};

}  // namespace qv
