#pragma once

#include "runtime/fixed.h"
#include "runtime/small_vector.h"

namespace qv::im {

/// Both have the values that PDF gives them.
enum class LineJoin : uint8_t { Miter, Round, Bevel };
enum class LineCap : uint8_t { Butt, Round, Square };

/// A line style, in user space.
struct StrokeParams {
  explicit StrokeParams(AppContext& ctx) : dashes(ctx) {}

  Fixed16_16 width = 1_fx;
  Fixed16_16 miter_limit = 10_fx;
  LineJoin join = LineJoin::Miter;
  LineCap cap = LineCap::Butt;
  Fixed16_16 dash_phase;
  SmallVector<Fixed16_16, 8> dashes;  ///< The lengths of dashes and gaps in turn; none for a solid line.
};

}  // namespace qv::im
