#pragma once

#include <cstdint>

#include "runtime/app_context.h"

namespace qv::data_io {

/// Lets other fibers run now and then during long work, since a few bytes of a file can expand into hours of
/// decoding, scanning or computing.
class YieldPacer {
 public:
  /// The default suits steps of about a block's worth of work.
  explicit YieldPacer(size_t steps_per_yield = 256) : steps_per_yield_(steps_per_yield) {}

  /// May raise a thread abort.
  void Step(AppContext& ctx, size_t count = 1) {
    steps_ += count;
    if (steps_ < steps_per_yield_) return;
    steps_ = 0;
    YieldIfAllowed(ctx);
  }

 private:
  size_t steps_per_yield_;
  size_t steps_ = 0;
};

}  // namespace qv::data_io
