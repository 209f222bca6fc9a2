#include "runtime/time_limit.h"

namespace qv {

void RunWithTimeLimit(AppContext& ctx, FunctionRef<void()> step) {
  const Deadline deadline(ctx, kLongestWait);
  bool overdue = false;
  const auto check = [&] {
    overdue = deadline.Expired();
    // Nothing on the way swallows an abort, nor remembers it as a fault of the file.
    if (overdue) ThrowError(ctx, RuntimeCode::ThreadAborted);
  };
  const FunctionRef<void()> watchdog = check;
  const ScopedValue watched(ctx.CurrentThread().watchdog, &watchdog);
  const std::optional<ErrorRecord> error = TryCatchingAbort(ctx, step);
  if (error) ThrowError(ctx, overdue ? ErrorRecord(RuntimeCode::OperationFailed) : *error);
}

}  // namespace qv
