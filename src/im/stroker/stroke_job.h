#pragma once

#include <initializer_list>

#include "im/stroke_params.h"
#include "im/vector2.h"
#include "im/work_counter.h"
#include "runtime/matrix.h"

namespace qv::im::stroker {

/// What all the steps of one stroke share: the line style as the device shapes it, in user units.
struct StrokeJob {
  /// Raises `LimitExceeded` for a line too wide to be mapped.
  StrokeJob(AppContext& ctx, const StrokeParams& params, const IntRect& clip, const Matrix& matrix);

  /// Whether all the points lie in the same one of the eight regions around the culling rectangle. Then no
  /// stroke between them can be seen, and neither can one that takes a short cut through that region.
  bool Culls(std::initializer_list<Vector2> points) const;

  const StrokeParams& params;
  WorkCounter work;
  double pixel;       ///< The least length that a device pixel stands for.
  double tolerance;   ///< How far the outline may stray.
  double half_width;  ///< Of the line as it is drawn.
  Vector2 cull_low;
  Vector2 cull_high;
};

}  // namespace qv::im::stroker
