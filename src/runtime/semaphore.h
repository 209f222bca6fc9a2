#pragma once

#include <cstdint>

#include "runtime/thread.h"

namespace qv {

class Scheduler;

/// A count of units that threads take and give back. It outlives its waiters.
class Semaphore {
 public:
  Semaphore(AppContext& ctx, int32_t count);
  Semaphore(const Semaphore&) = delete;

  /// Waits for a unit. Raises `ThreadAborted`, and then holds none.
  void Acquire();

  /// Takes a unit if one is free.
  bool TryAcquire();

  /// Hands the unit to the thread that began to wait last, if there is one. Never switches.
  void Release();

 private:
  Scheduler& scheduler_;
  ThreadRing waiters_;
  int32_t count_;  ///< Below zero, the number of waiters.
};

/// Holds a unit of a semaphore until the scope ends or an error passes.
class SemaphoreLock final : public Unwindable {
 public:
  struct IfFree {};

  explicit SemaphoreLock(Semaphore& semaphore) {
    semaphore.Acquire();
    held_ = &semaphore;
  }
  /// Does not wait; test the lock to see whether it got the unit.
  SemaphoreLock(Semaphore& semaphore, IfFree) {
    if (semaphore.TryAcquire()) held_ = &semaphore;
  }
  SemaphoreLock(const SemaphoreLock&) = delete;
  ~SemaphoreLock() override {
    if (held_) held_->Release();
  }

  explicit operator bool() const { return held_ != nullptr; }

 private:
  Semaphore* held_ = nullptr;
};

}  // namespace qv
