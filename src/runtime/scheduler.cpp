/*
 * Passes the processor between cooperative threads by changing the ready ring and then entering
 * the fiber of its new head. The head counts as the running thread, so the ring changes first,
 * UnwindChain::current follows, and the fiber switch comes last. A thread that resumes in YieldTo,
 * Block or Start then checks whether it was aborted while away.
 */
#include "runtime/scheduler.h"

#include <cstdlib>

#include "runtime/app_context.h"
#include "runtime/deadline.h"
#include "runtime/main_thread_task.h"

namespace qv {

Scheduler::Scheduler(AppContext& ctx) : ctx_(ctx), main_(ctx) { ready_.InsertIntoRing(*main_); }

Scheduler::~Scheduler() {
  // Whatever is left would unwind into a context that is half gone, so it never runs again.
  while (OthersAreReady()) {
    ThreadImpl& parked = *Current().next_;
    parked.running_ = false;
    ThreadRing::UnlinkFromRing(parked);
  }
}

void Scheduler::Pump(std::chrono::milliseconds budget) {
  if (!OnMainThread()) return;
  TryCatchingAbort(ctx_, [&] {
    const Deadline deadline(ctx_, budget);
    RunTasks();
    // The loop tests the deadline only after a round and its tasks, so a short budget still gives
    // the fibers a turn.
    do {
      Yield();
      RunTasks();
    } while (OthersAreReady() && !deadline.Expired());
  });
}

void Scheduler::Post(MainThreadTaskHelper& task) {
  tasks_.PushFront(task);
  ctx_.Traits().OnWorkReady();
}

void Scheduler::RunTasks() {
  while (!tasks_.empty()) {
    // The task may well abort its poster, who holds the only other reference.
    const SharedRef task(tasks_.Front());
    task->RunAndSignal();
  }
}

void Scheduler::Start(ThreadImpl& thread) {
  ThreadImpl& starter = Current();
  thread.starter_ = &starter;
  thread.running_ = true;
  ctx_.Traits().OnWorkReady();
  ready_.InsertIntoRing(thread);
  UnwindChain::current = &thread.chain_;
  // Enters FiberEntry at once, which yields straight back. With ready threads S and A, a thread T
  // started by S leaves the ring as S, A, T.
  starter.fiber_.Launch(thread.fiber_, FiberEntry, this);
  RaiseIfAborted();
}

void Scheduler::FiberEntry(void* scheduler) {
  Scheduler& self = *static_cast<Scheduler*>(scheduler);
  ThreadImpl& thread = self.Current();
  TryCatchingAbort(self.ctx_, [&] {
    // An abort that comes before the first real turn is raised here, so Run is skipped.
    self.YieldTo(*thread.starter_);
    thread.Run();
  });
  // Cleared before the last switch, because Join loops on it. Unlinking the head makes its
  // successor current.
  thread.running_ = false;
  ThreadRing::UnlinkFromRing(thread);
  UnwindChain::current = &self.Current().chain_;
  thread.fiber_.ExitTo(self.Current().fiber_);
}

void Scheduler::Join(ThreadImpl& thread) {
  ThreadImpl& joiner = Current();
  if (&thread == &joiner) std::abort();  // It would free the stack that it stands on.
  // One resumption may not be enough, since the thread can switch again while it unwinds. Raising
  // clears the flag, so each pass sets it anew.
  while (thread.running_) {
    thread.aborted_ = true;
    // Placed just before the joiner, the thread hands the processor straight back when it ends.
    ready_.InsertIntoRing(thread);
    SwitchAwayFrom(joiner);
  }
}

void Scheduler::Block(ThreadRing& waiters) {
  ThreadImpl& thread = Current();
  thread.woken_ = false;
  // Leaving the ready ring makes the next ready thread current, so the caller must not be the only
  // one there.
  waiters.InsertIntoRing(thread);
  SwitchAwayFrom(thread);
  RaiseIfAborted();
}

bool Scheduler::WakeOne(ThreadRing& waiters) {
  ThreadImpl* thread = waiters.Head();
  if (!thread) return false;
  thread->woken_ = true;
  ready_.PushBack(*thread);
  ctx_.Traits().OnWorkReady();
  return true;
}

void Scheduler::YieldUntil(FunctionRef<bool()> condition) {
  while (!condition()) {
    if (!OthersAreReady()) ThrowError(ctx_, RuntimeCode::OperationFailed);
    Yield();
  }
}

void Scheduler::YieldTo(ThreadImpl& target) {
  ThreadImpl& thread = Current();
  ready_.TurnTo(target);
  SwitchAwayFrom(thread);
  RaiseIfAborted();
}

void Scheduler::SwitchAwayFrom(ThreadImpl& thread) {
  // The ring has already been changed, so Current() is now the thread to enter, not the one
  // leaving.
  UnwindChain::current = &Current().chain_;
  thread.fiber_.SwitchContext(Current().fiber_);
}

void Scheduler::RaiseIfAborted() {
  if (std::exchange(Current().aborted_, false)) ThrowError(ctx_, RuntimeCode::ThreadAborted);
}

}  // namespace qv
