#pragma once

#include "runtime/fixed.h"
#include "runtime/line_style.h"
#include "runtime/small_vector.h"

namespace qv::im {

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
