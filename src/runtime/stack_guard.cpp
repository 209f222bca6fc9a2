/*
 * Runs a step on a helper thread's stack while the caller waits for an event. An error is caught
 * on the helper, stored in the caller's frame and raised again from there.
 */
#include "runtime/stack_guard.h"

#include "runtime/event.h"
#include "runtime/thread_handle.h"

namespace qv {
namespace {

class EOTHelperThread final : public ThreadImpl {
 public:
  EOTHelperThread(AppContext& ctx, FunctionRef<void()> step, std::optional<ErrorRecord>& error, Event& done)
      : ThreadImpl(ctx), step_(step), error_(error), done_(done) {
    // Counts one stack more than the caller: from 0 this gives 1, where StackNearlyExhausted
    // refuses another unless the sanitizers are on.
    ActFor(ctx.CurrentThread());
    SetMayYield(ctx.CurrentThread().MayYield());
  }

 private:
  void Run() override {
    error_ = TryCatchingAbort(Context(), step_);
    done_.Set();
  }

  FunctionRef<void()> step_;
  std::optional<ErrorRecord>& error_;
  Event& done_;
};

}  // namespace

void RunOnFreshStack(AppContext& ctx, FunctionRef<void()> step) {
  std::optional<ErrorRecord> error;
  Event done(ctx, Event::Mode::AutoReset);
  const ThreadHandle helper = StartThread<EOTHelperThread>(ctx, step, error, done);
  done.Wait();
  if (error) ThrowError(ctx, *error);
}

}  // namespace qv
