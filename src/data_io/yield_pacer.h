#pragma once

#include <cstdint>

#include "runtime/app_context.h"

namespace qv::data_io {

/// Lets other fibers run now and then while blocks go by, since a few bytes of a file can expand into hours
/// of decoding or scanning.
class YieldPacer {
 public:
  /// Counts about a block's worth of work. May raise a thread abort.
  void Step(AppContext& ctx) {
    if (++steps_ % kStepsPerYield == 0) YieldIfAllowed(ctx);
  }

 private:
  static constexpr uint32_t kStepsPerYield = 256;

  uint32_t steps_ = 0;
};

}  // namespace qv::data_io
