/*
 * Worker threads share the pool's event and work source: each waits for the event, runs one piece,
 * and stays while it is wanted and work waits.
 */
#include "runtime/thread_pool.h"

namespace qv {

class ThreadPoolThread final : public ThreadImpl {
 public:
  ThreadPoolThread(AppContext& ctx, ThreadPool& pool) : ThreadImpl(ctx), pool_(pool) {}

 private:
  void Run() override {
    do {
      YieldIfAllowed(Context());
      pool_.work_ready_.Wait();
      Try(Context(), [this] { pool_.work_.RunNext(); });
    } while (pool_.Prune() && pool_.work_.HasNext());
  }

  ThreadPool& pool_;
};

ThreadPool::ThreadPool(AppContext& ctx, Work& work)
    : ctx_(ctx), work_(work), work_ready_(ctx, Event::Mode::ManualReset), workers_(ctx) {}

void ThreadPool::SetSize(size_t size) {
  wanted_size_ = size;
  Prune();
  work_ready_.Set();
  while (workers_.size() < size) workers_.PushBack(StartThread<ThreadPoolThread>(ctx_, *this));
}

bool ThreadPool::Prune() {
  workers_.EraseIf([](const ThreadHandle& worker) { return !worker.IsRunning(); });
  // With three workers running and two wanted, 3 <= 2 fails, so the worker that asked leaves.
  return workers_.size() <= wanted_size_;
}

}  // namespace qv
