#pragma once

#include "runtime/app_context.h"
#include "runtime/sanitizer.h"

namespace qv {

/// Raises `StackExhausted` when less than a quarter of the thread's stack is left. Every recursion that input
/// can drive calls this.
inline void CheckStack(AppContext& ctx) {
  constexpr ptrdiff_t kReserve = FiberStackPool::kStackSize / 4;
  if (ctx.CurrentThread().StackBytesLeft() < kReserve) ThrowError(ctx, RuntimeCode::StackExhausted);
}

/// Whether a recursion that can leave out what lies deeper should do so: it is some levels short of the
/// reserve of `CheckStack`.
inline bool StackNearReserve(AppContext& ctx) {
  constexpr ptrdiff_t kNear = FiberStackPool::kStackSize / 4 + (ptrdiff_t{16} << 10);
  return ctx.CurrentThread().StackBytesLeft() < kNear;
}

/// Whether this is a fiber near the reserve of `CheckStack` that may still go on on a fresh stack.
///
/// Every page of a stack that recursion touches stays in memory outside the budget, so one piece of work
/// takes a second stack at most: it can hold about 1.5 MB of two stacks before it raises `StackExhausted`.
/// Under the sanitizers frames are about three times as large, and it may take seven.
inline bool StackNearlyExhausted(AppContext& ctx) {
  constexpr ptrdiff_t kComfortable = FiberStackPool::kStackSize / 4 + (ptrdiff_t{64} << 10);
  constexpr int32_t kMostStacksBefore = sanitizer::kEnabled ? 6 : 1;
  const ThreadImpl& thread = ctx.CurrentThread();
  return thread.StackBytesLeft() < kComfortable && thread.StacksBefore() < kMostStacksBefore &&
         !ctx.Scheduler().OnMainThread();
}

/// How much stack a recursion that starts here has: less the deeper the fiber is, and less again once it has
/// gone on on a fresh stack, which it does only once. A recursion that ran out of stack may have enough where
/// there is more.
inline ptrdiff_t StackRoom(AppContext& ctx) {
  const ThreadImpl& thread = ctx.CurrentThread();
  return thread.StackBytesLeft() - ptrdiff_t{thread.StacksBefore()} * ptrdiff_t{FiberStackPool::kStackSize};
}

/// Runs a step on a short-lived thread, with that thread's stack and arena, and waits for it. Raises what the
/// step raises, and `OutOfMemory` when no stack is free.
void RunOnFreshStack(AppContext& ctx, FunctionRef<void()> step);

/// For recursion that valid documents drive deep: goes on on a fresh stack when this one runs low.
template <class Step>
void RunWithEnoughStack(AppContext& ctx, const Step& step) {
  if (StackNearlyExhausted(ctx)) [[unlikely]] {
    RunOnFreshStack(ctx, step);
  } else {
    step();
  }
}

}  // namespace qv
