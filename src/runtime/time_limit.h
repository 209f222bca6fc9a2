#pragma once

#include "runtime/deadline.h"

namespace qv {

/// The longest that a file may keep a reader waiting who has no way to cancel, as while it opens.
inline constexpr std::chrono::seconds kLongestWait(10);

/// Runs a step of the running thread, and cancels it at the first `YieldIfAllowed` after `kLongestWait`. The
/// step unwinds as if aborted, and the caller gets `OperationFailed`.
void RunWithTimeLimit(AppContext& ctx, FunctionRef<void()> step);

}  // namespace qv
