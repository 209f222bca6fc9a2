#include "runtime/thread_pool.h"

namespace qv {

class ThreadPoolThread final : public ThreadImpl {
 public:
  ThreadPoolThread(AppContext& ctx, ThreadPool& pool) : ThreadImpl(ctx), pool_(pool) {}

 private:
  void Run() override {
    for (pool_.work_ready_.Wait(); pool_.Prune(); pool_.work_ready_.Wait()) {
      // The signal stays up while there is work, so that every idle worker comes to take some.
      if (!pool_.work_.RunNext()) pool_.work_ready_.Reset();
    }
  }

  ThreadPool& pool_;
};

ThreadPool::ThreadPool(AppContext& ctx, Work& work)
    : ctx_(ctx), work_(work), work_ready_(ctx, Event::Mode::ManualReset), workers_(ctx) {}

void ThreadPool::SetSize(size_t size) {
  wanted_size_ = size;
  Prune();
  Wake();
  while (workers_.size() < size) workers_.PushBack(StartThread<ThreadPoolThread>(ctx_, *this));
}

bool ThreadPool::Prune() {
  workers_.EraseIf([](const ThreadHandle& worker) { return !worker.IsRunning(); });
  return workers_.size() <= wanted_size_;
}

}  // namespace qv
