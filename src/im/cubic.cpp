#include "im/cubic.h"

#include <algorithm>

namespace qv::im {
namespace {

/// Cuts nearer than this to each other, or to an end, would only make slivers.
constexpr double kLeastParameterStep = 4.0 / Fixed16_16::kOneRaw;

/// Parameters in ascending order.
class Cuts {
 public:
  void Add(double t) {
    if (!(t > kLeastParameterStep && t < 1 - kLeastParameterStep)) return;
    size_t place = count_++;
    for (; place > 0 && values_[place - 1] > t; --place) values_[place] = values_[place - 1];
    values_[place] = t;
  }

  std::span<const double> Values() const { return {values_.data(), count_}; }

 private:
  std::array<double, 4> values_{};
  size_t count_ = 0;
};

/// Adds the roots of a·t² + b·t + c, in the form that does not cancel when a is small.
void SolveQuadratic(double a, double b, double c, Cuts& roots) {
  const double discriminant = b * b - 4 * a * c;
  if (discriminant < 0) return;
  const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
  if (a != 0) roots.Add(q / a);
  if (q != 0) roots.Add(c / q);
}

Cuts CubicExtremaParams(const Cubic& curve) {
  const Vector2 a = 0.5 * curve.ThirdDerivative();
  const Vector2 b = curve.SecondDerivative(0);
  const Vector2 c = curve.Derivative(0);
  Cuts cuts;
  SolveQuadratic(a.x, b.x, c.x, cuts);
  SolveQuadratic(a.y, b.y, c.y, cuts);
  return cuts;
}

bool LiesBetween(Fixed16_16 value, Fixed16_16 a, Fixed16_16 b) {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

/// The sum, saturating, in which halves go up. The distance is one between two points.
Fixed16_16 Moved(Fixed16_16 from, double distance) {
  const double steps = distance * Fixed16_16::kOneRaw + 0.5;
  const auto truncated = static_cast<int64_t>(steps);
  return Fixed16_16::FromRaw(Saturate32(from.raw + truncated - (steps < static_cast<double>(truncated))));
}

/// A piece that was cut at an extreme leaves it level; rounding must not tip it the wrong way.
FixedCubic SnappedAtEnds(FixedCubic piece) {
  for (Fixed16_16 FixedPoint::*axis : {&FixedPoint::x, &FixedPoint::y}) {
    const Fixed16_16 start = piece[0].*axis;
    const Fixed16_16 end = piece[3].*axis;
    if (LiesBetween(start, piece[1].*axis, end)) piece[1].*axis = start;
    if (LiesBetween(end, piece[2].*axis, start)) piece[2].*axis = end;
  }
  return piece;
}

}  // namespace

Cubic CubicSubrange(const Cubic& curve, double t0, double t1) {
  const Vector2 start = curve.At(t0);
  const Vector2 end = curve.At(t1);
  const double third = (t1 - t0) / 3;
  return {start, start + third * curve.Derivative(t0), end - third * curve.Derivative(t1), end};
}

void SplitTurningCubic(const FixedCubic& curve, FunctionRef<void(const FixedCubic&)> take) {
  // Working from the first point makes the rounding the same wherever the curve lies.
  const Vector2 origin = Vector2::From(curve[0]);
  const Cubic local = {{},
                       Vector2::From(curve[1]) - origin,
                       Vector2::From(curve[2]) - origin,
                       Vector2::From(curve[3]) - origin};
  const auto place = [&](Vector2 p) { return FixedPoint{Moved(curve[0].x, p.x), Moved(curve[0].y, p.y)}; };
  double start = 0;
  const auto cut_at = [&](double t) {
    const Cubic piece = CubicSubrange(local, std::exchange(start, t), t);
    take(SnappedAtEnds({place(piece.p0), place(piece.p1), place(piece.p2), place(piece.p3)}));
  };
  const Cuts cuts = CubicExtremaParams(local);
  for (double t : cuts.Values()) {
    if (t - start > kLeastParameterStep) cut_at(t);
  }
  cut_at(1);
}

}  // namespace qv::im
