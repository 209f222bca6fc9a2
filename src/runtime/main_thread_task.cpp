/*
 * Lets a fiber wait for work done on the main thread, and hands the work's error back to it.
 */
#include "runtime/main_thread_task.h"

#include "runtime/app_context.h"

namespace qv {

void MainThreadTaskHelper::PostAndWait() {
  if (ctx_.Scheduler().OnMainThread()) return Run();
  done_.Reset();
  ctx_.Scheduler().Post(*this);
  const Finally withdraw([this] { Unlink(); });
  done_.Wait();
  if (error_) ThrowError(ctx_, *error_);
}

void MainThreadTaskHelper::RunAndSignal() {
  Unlink();
  // Stored before the event is set, since the poster reads it on waking.
  error_ = TryCatchingAbort(ctx_, [this] { Run(); });
  done_.Set();
  if (error_) ThrowError(ctx_, *error_);
}

}  // namespace qv
