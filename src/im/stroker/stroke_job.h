// What all the steps of one stroke share: the line style as the device shapes it.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "im/stroke_params.h"
#include "im/vector2.h"
#include "im/work_counter.h"
#include "runtime/matrix.h"

namespace qv::im::stroker {

/// A linear map of the plane: p goes to (xx·x + xy·y, yx·x + yy·y). Nearly always the identity, which costs
/// nothing.
struct LinearMap {
  Vector2 operator()(Vector2 p) const {
    return is_identity ? p : Vector2{xx * p.x + xy * p.y, yx * p.x + yy * p.y};
  }

  double xx = 1;
  double xy = 0;
  double yx = 0;
  double yy = 1;
  bool is_identity = true;
};

/// What all the steps of one stroke share: the line style as the device shapes it, in user units.
struct StrokeJob {
  /// Raises `LimitExceeded` for a line too wide to be mapped.
  StrokeJob(AppContext& ctx, const StrokeParams& params, const IntRect& clip, const Matrix& matrix);

  /// Whether all the points lie in the same one of the eight regions around the culling rectangle. Then no
  /// stroke between them can be seen, and neither can one that takes a short cut through that region.
  /// Inline, since it runs for every segment of every stroke.
  bool Culls(std::initializer_list<Vector2> points) const {
    const int region = Region(*points.begin());
    return region != 0 && std::ranges::all_of(points, [&](Vector2 p) { return Region(p) == region; });
  }

  const StrokeParams& params;
  WorkCounter work;
  double pixel;  ///< The least length that a device pixel stands for.

  // The pen is round in a space of its own, which is user space unless the device squeezes one direction so
  // much that a round pen wide enough across it would be a bar along it. The outline is built there; the
  // centre line and the culling stay in user space.
  LinearMap to_pen;
  LinearMap from_pen;
  double tolerance;   ///< How far the outline may stray, in the pen's space.
  double half_width;  ///< Of the line as it is drawn, in the pen's space, and nowhere less in user space.
  Vector2 cull_low;
  Vector2 cull_high;

 private:
  /// 0 inside the culling rectangle, and another number for each of the regions around it.
  int Region(Vector2 p) const {
    return (p.x < cull_low.x) | (p.x > cull_high.x) << 1 | (p.y < cull_low.y) << 2 | (p.y > cull_high.y) << 3;
  }
};

}  // namespace qv::im::stroker
