#pragma once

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
bool IsStraight(const FixedCubic& curve);

/// Cuts the curve where it turns back in x or in y, and hands over the pieces, five at most, in order. Moving
/// the curve moves the pieces exactly.
void SplitCubicMonotonic(const FixedCubic& curve, FunctionRef<void(const FixedCubic&)> take);

}  // namespace qv::im
