/*
 * Parks threads on a ring until a signal comes, which is either left in the flag or handed to a
 * waiter.
 */
#include "runtime/event.h"

#include "runtime/app_context.h"

namespace qv {

Event::Event(AppContext& ctx, Mode mode) : scheduler_(ctx.Scheduler()), mode_(mode) {}

void Event::Wait() {
  if (scheduler_.OnMainThread()) scheduler_.YieldUntil([this] { return signalled_; });
  if (signalled_) {
    signalled_ = mode_ == Mode::ManualReset;
  } else {
    scheduler_.Block(waiters_);
  }
}

void Event::Set() {
  if (mode_ == Mode::AutoReset) {
    // The flag stays down if a waiter took the signal.
    signalled_ = !scheduler_.WakeOne(waiters_);
    return;
  }
  signalled_ = true;
  while (scheduler_.WakeOne(waiters_)) continue;
}

}  // namespace qv
