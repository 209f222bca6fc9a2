// Cooperative threads, the main thread among them, and the rings in which they take turns or wait.
#pragma once

#include <cstdint>

#include "runtime/fiber.h"
#include "runtime/function_ref.h"
#include "runtime/scope_guards.h"
#include "runtime/transient_heap.h"

namespace qv {

class ThreadImpl;

/// Threads in a circle: those that take turns, or those that wait for one thing. A thread is in one at most.
class ThreadRing {
 public:
  ThreadImpl* Head() const { return head_; }

  /// Takes the thread out of its ring and puts it last in this one.
  void PushBack(ThreadImpl& thread);
  /// The same, and turns the ring so that the thread is its head.
  void InsertIntoRing(ThreadImpl& thread);
  void TurnTo(ThreadImpl& member) { head_ = &member; }
  static void UnlinkFromRing(ThreadImpl& thread);

 private:
  ThreadImpl* head_ = nullptr;
};

/// A cooperative thread: a stack, a clean-up chain and an arena. Derive from it, implement `Run`, and start
/// it through a `ThreadHandle`.
///
/// A thread loses the processor only where it yields or waits. It is aborted by being resumed there with the
/// error `ThreadAborted`, which unwinds its stack like any other.
class ThreadImpl {
 public:
  ThreadImpl(const ThreadImpl&) = delete;
  virtual ~ThreadImpl();

  /// From its start until `Run` has returned or raised.
  bool IsRunning() const { return running_; }

  /// Whether long loops give other threads a turn; see `YieldIfAllowed` and `NoYieldScope`.
  bool MayYield() const { return may_yield_; }
  void SetMayYield(bool may_yield) { may_yield_ = may_yield; }

  /// The thread whose work this one is doing: itself, unless it only lends its stack to another.
  const ThreadImpl& Principal() const { return *principal_; }
  /// How many stacks the principal's work has taken before this one's: 0 for the principal itself.
  int32_t StacksBefore() const { return stacks_before_; }

  TransientHeap& Arena() { return arena_; }
  UnwindChain& Chain() { return chain_; }
  AppContext& Context() const { return arena_.Context(); }

  /// The room below the caller's frame, for the thread that is running.
  ptrdiff_t StackBytesLeft() const {
    return static_cast<ptrdiff_t>(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - stack_limit_);
  }

  /// Called before each voluntary switch, and may raise; see `RunWithTimeLimit`.
  const FunctionRef<void()>* watchdog = nullptr;

 protected:
  /// Takes one of the sixteen stacks; raises `OutOfMemory` when there is none left.
  explicit ThreadImpl(AppContext& ctx);

  /// Lends this thread's stack to the work that `thread` is doing.
  void ActFor(const ThreadImpl& thread) {
    principal_ = thread.principal_;
    stacks_before_ = thread.stacks_before_ + 1;
  }

  /// The thread's work. An error that leaves it ends the thread quietly.
  virtual void Run() = 0;

 private:
  friend class MainThread;
  friend class Scheduler;
  friend class ThreadRing;

  struct OnNativeStack {};
  ThreadImpl(AppContext& ctx, OnNativeStack);
  void ReturnStack();

  std::span<std::byte> stack_;
  TransientHeap arena_;
  Finalizer<&ThreadImpl::ReturnStack> stack_returner_{this};
  uintptr_t stack_limit_;
  Fiber fiber_{stack_};
  UnwindChain own_chain_;
  UnwindChain& chain_;

  ThreadRing* ring_ = nullptr;
  ThreadImpl* next_ = nullptr;
  ThreadImpl* previous_ = nullptr;
  ThreadImpl* starter_ = nullptr;
  const ThreadImpl* principal_ = this;
  int32_t stacks_before_ = 0;

  bool may_yield_;
  bool running_ = false;
  bool aborted_ = false;
  bool woken_ = false;  ///< Whether its last wait was ended by what it waited for.
};

/// The user-interface thread as the scheduler sees it. It runs on the process's own stack, of which the
/// library uses no more than a fiber has.
class MainThread final : public ThreadImpl {
 public:
  explicit MainThread(AppContext& ctx) : ThreadImpl(ctx, OnNativeStack{}) {}

 private:
  void Run() override {}
};

}  // namespace qv
