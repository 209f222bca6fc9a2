#pragma once

#include "runtime/app_context.h"

namespace qv {

/// Owns a thread, or none. Letting go of a thread that is still running aborts it and waits until it has
/// unwound, so declare a handle after everything that its thread uses. A thread must not end its own handle.
class ThreadHandle {
 public:
  ThreadHandle() = default;
  explicit ThreadHandle(Owned<ThreadImpl> thread) : thread_(std::move(thread)) {}
  ThreadHandle(ThreadHandle&& other) noexcept : thread_(std::move(other.thread_)) {}
  ThreadHandle& operator=(ThreadHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      thread_ = std::move(other.thread_);
    }
    return *this;
  }

  void Start() { thread_->Context().Scheduler().Start(*thread_); }

  void Reset() {
    // The handle is empty by the time the thread unwinds, in case its clean-up looks here.
    const Owned<ThreadImpl> thread = std::move(thread_);
    if (thread) thread->Context().Scheduler().Join(*thread);
  }

  bool IsRunning() const { return thread_ && thread_->IsRunning(); }
  ThreadImpl* Get() const { return thread_.Get(); }
  explicit operator bool() const { return static_cast<bool>(thread_); }

 private:
  Owned<ThreadImpl> thread_;
  Finalizer<&ThreadHandle::Reset> joiner_{this};
};

/// Makes a thread as `New` would and starts it.
template <class Thread, class... Args>
[[nodiscard]] ThreadHandle StartThread(AppContext& ctx, Args&&... args) {
  ThreadHandle handle(New<Thread>(ctx, std::forward<Args>(args)...));
  handle.Start();
  return handle;
}

}  // namespace qv
