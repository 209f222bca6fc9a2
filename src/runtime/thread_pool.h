#pragma once

#include "runtime/event.h"
#include "runtime/thread_handle.h"
#include "runtime/vector.h"

namespace qv {

/// A set of equal workers that share one source of work. Destroying the pool aborts them.
class ThreadPool {
 public:
  class Work {
   public:
    /// Does one piece of work on the calling worker, if another has not taken the last. An error that it lets
    /// out is dropped.
    virtual void RunNext() = 0;

    /// Whether any work waits. A worker that finds none leaves, and gives its stack back.
    virtual bool HasNext() = 0;

   protected:
    ~Work() = default;
  };

  ThreadPool(AppContext& ctx, Work& work);

  /// Starts workers up to this number and wakes all. Those beyond it leave after their next piece of work.
  /// Raises `OutOfMemory`.
  void SetSize(size_t size);

  /// Forgets the workers that have left, and tells whether the rest are all wanted.
  bool Prune();

  /// The workers that had not left at the last `Prune`.
  size_t size() const { return workers_.size(); }

 private:
  friend class ThreadPoolThread;

  AppContext& ctx_;
  Work& work_;
  Event work_ready_;
  size_t wanted_size_ = 0;
  Vector<ThreadHandle> workers_;
};

}  // namespace qv
