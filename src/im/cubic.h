#pragma once

#include <algorithm>
#include <array>

#include "im/vector2.h"
#include "runtime/function_ref.h"

namespace qv::im {

/// A cubic Bézier curve over t in [0, 1].
struct Cubic {
  Vector2 At(double t) const {
    const double s = 1 - t;
    return s * s * s * p0 + 3 * s * t * (s * p1 + t * p2) + t * t * t * p3;
  }

  Vector2 Derivative(double t) const {
    const double s = 1 - t;
    return 3 * (s * s * (p1 - p0) + 2 * s * t * (p2 - p1) + t * t * (p3 - p2));
  }

  Vector2 SecondDerivative(double t) const {
    return 6 * ((1 - t) * (p2 - 2 * p1 + p0) + t * (p3 - 2 * p2 + p1));
  }
  Vector2 ThirdDerivative() const { return 6 * (p3 - p0 + 3 * (p1 - p2)); }

  Cubic Reversed() const { return {p3, p2, p1, p0}; }

  Vector2 p0, p1, p2, p3;
};

/// The control points of a cubic as a path holds them.
using FixedCubic = std::array<FixedPoint, 4>;

/// The part of the curve between two parameters.
Cubic CubicSubrange(const Cubic& curve, double t0, double t1);

/// Whether each control point lies on an end point, which makes the curve a straight line.
inline bool IsStraight(const FixedCubic& curve) {
  const auto on_an_end = [&](FixedPoint p) { return p == curve[0] || p == curve[3]; };
  return on_an_end(curve[1]) && on_an_end(curve[2]);
}

/// A curve whose control points lie in the box of its ends cannot turn back.
inline bool IsPlainlyMonotonic(const FixedCubic& curve) {
  const auto lies_between = [](Fixed16_16 value, Fixed16_16 a, Fixed16_16 b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
  };
  const auto in_box = [&](FixedPoint p) {
    return lies_between(p.x, curve[0].x, curve[3].x) && lies_between(p.y, curve[0].y, curve[3].y);
  };
  return in_box(curve[1]) && in_box(curve[2]);
}

/// `SplitCubicMonotonic` for a curve that is not plainly monotonic.
void SplitTurningCubic(const FixedCubic& curve, FunctionRef<void(const FixedCubic&)> take);

/// Cuts the curve where it turns back in x or in y, and hands over the pieces, five at most, in order. Moving
/// the curve moves the pieces exactly. Inline, since most curves of a path need no cut and every one passes.
inline void SplitCubicMonotonic(const FixedCubic& curve, FunctionRef<void(const FixedCubic&)> take) {
  if (IsPlainlyMonotonic(curve)) [[likely]] {
    return take(curve);
  }
  SplitTurningCubic(curve, take);
}

}  // namespace qv::im
