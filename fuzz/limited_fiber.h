#pragma once

#include "runtime/app_context.h"
#include "runtime/thread_handle.h"

namespace qv::fuzz {

/// Runs the body on a fiber, which is aborted if it has not ended after that many turns. Errors are dropped.
inline void RunOnLimitedFiber(AppContext& ctx, int max_turns, FunctionRef<void()> body) {
  class FuzzThread final : public ThreadImpl {
   public:
    FuzzThread(AppContext& ctx, FunctionRef<void()> body) : ThreadImpl(ctx), body_(body) {}

   private:
    void Run() override { body_(); }

    FunctionRef<void()> body_;
  };

  const ThreadHandle fiber = StartThread<FuzzThread>(ctx, body);
  for (int turn = 0; turn < max_turns && fiber.IsRunning(); ++turn) ctx.Scheduler().Yield();
}

}  // namespace qv::fuzz
