#include "pdf/viewer/action_queue_thread.h"

#include "pdf/viewer/page_view_context.h"

namespace qv::pdf::viewer {

class ActionQueueThread::Thread final : public ThreadImpl {
 public:
  Thread(AppContext& ctx, ActionQueueThread& queue) : ThreadImpl(ctx), queue_(queue) {}

 private:
  void Run() override { queue_.Run(); }

  ActionQueueThread& queue_;
};

ActionQueueThread::ActionQueueThread(AppContext& ctx, PageViewContext& view)
    : ctx_(ctx),
      view_(view),
      wake_(ctx, Event::Mode::AutoReset),
      queue_(ctx),
      thread_(StartThread<Thread>(ctx, *this)) {}

void ActionQueueThread::Post(Owned<Action> action) {
  queue_.PushBack(std::move(action));
  Wake();
}

void ActionQueueThread::Run() {
  for (;;) {
    wake_.Wait();
    view_.RunAndReport([this] { view_.DoIdleWork(); });
    while (!queue_.empty()) view_.RunAndReport([this] { RunNextAction(); });
    // Work that fails may ask to be tried again, which must not starve the other threads.
    if (wake_.IsSet()) YieldIfAllowed(ctx_);
  }
}

void ActionQueueThread::RunNextAction() {
  const Owned<Action> action = std::move(queue_.Front());
  queue_.Erase(0);
  action->Run(view_);
}

}  // namespace qv::pdf::viewer
