#pragma once

#include <chrono>

namespace platform {

/// The time since some fixed moment in the past. It never runs backwards.
inline std::chrono::nanoseconds MonotonicTime() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace platform
