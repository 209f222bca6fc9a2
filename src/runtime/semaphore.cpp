#include "runtime/semaphore.h"

#include "runtime/app_context.h"

namespace qv {

Semaphore::Semaphore(AppContext& ctx, int32_t count) : scheduler_(ctx.Scheduler()), count_(count) {}

bool Semaphore::TryAcquire() {
  if (count_ <= 0) return false;
  --count_;
  return true;
}

void Semaphore::Acquire() {
  if (TryAcquire()) return;
  if (scheduler_.OnMainThread()) return scheduler_.YieldUntil([this] { return TryAcquire(); });

  --count_;
  Finally withdraw([this] {
    // A waiter that was woken before it was aborted already holds the unit, which the next one is owed.
    if (scheduler_.WasWoken()) {
      Release();
    } else {
      ++count_;
    }
  });
  scheduler_.Block(waiters_);
  withdraw.Dismiss();
}

void Semaphore::Release() {
  ++count_;
  scheduler_.WakeOne(waiters_);
}

}  // namespace qv
