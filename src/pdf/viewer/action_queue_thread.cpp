/*
 * Drains the queue on one fiber. Posting an action sets the wake event, on which the fiber does
 * the idle work once and then runs actions until none is left, each in its own arena frame.
 */
#include "pdf/viewer/action_queue_thread.h"

#include "runtime/transient_heap.h"

namespace qv::pdf::viewer {

class ActionQueueThread::Thread final : public ThreadImpl {
 public:
  Thread(AppContext& ctx, ActionQueueThread& queue) : ThreadImpl(ctx), queue_(queue) {}

 private:
  void Run() override { queue_.Run(); }

  ActionQueueThread& queue_;
};

void RunAndReport(AppContext& ctx, CTessikViewBase& host, FunctionRef<void()> step) {
  const auto error = Try(ctx, [&] {
    const TransientHeap::Frame frame(ctx.Arena());
    step();
  });
  if (error) host.OnViewError(*error);
}

ActionQueueThread::ActionQueueThread(AppContext& ctx, CTessikViewBase& host, IdleWork& idle_work)
    : ctx_(ctx),
      host_(host),
      idle_work_(idle_work),
      wake_(ctx, Event::Mode::AutoReset),
      queue_(ctx),
      thread_(StartThread<Thread>(ctx, *this)) {}

void ActionQueueThread::Post(Owned<Action> action) {
  queue_.PushBack(std::move(action));
  Wake();
}

void ActionQueueThread::Run() {
  for (;;) {
    // Several posts may leave the event set just once, since it resets itself, so one wake has to
    // empty the whole queue below.
    wake_.Wait();
    RunAndReport(ctx_, host_, [this] { idle_work_.DoIdleWork(); });
    while (!queue_.empty()) RunAndReport(ctx_, host_, [this] { RunNextAction(); });
    // Work that fails may ask to be tried again, which must not starve the other threads.
    if (wake_.IsSet()) YieldIfAllowed(ctx_);
  }
}

void ActionQueueThread::RunNextAction() {
  // The action leaves the queue before it runs, so one that raises is not run again.
  const Owned<Action> action = std::move(queue_.Front());
  queue_.Erase(0);
  action->Run();
}

}  // namespace qv::pdf::viewer
