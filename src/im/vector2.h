// Points and directions in floating point, for geometric constructions such as the stroker's.
#pragma once

#include <cmath>

#include "runtime/geometry.h"

namespace qv::im {

/// The nearest 16.16 number, saturating.
inline Fixed16_16 RoundToFixed(double value) {
  constexpr double kHalfStep = 0.5 / Fixed16_16::kOneRaw;
  constexpr double kSafeMagnitude = INT16_MAX;
  const double biased = value + std::copysign(kHalfStep, value);
  if (std::abs(value) < kSafeMagnitude) [[likely]] {
    return Fixed16_16::FromRaw(static_cast<int32_t>(biased * Fixed16_16::kOneRaw));
  }
  return Fixed16_16::FromDouble(biased);
}

/// A point or a direction inside a geometric construction. Paths are 16.16 going in and coming out; the
/// squares and cubes in between would neither fit that format nor keep their precision in it.
struct Vector2 {
  static constexpr Vector2 From(FixedPoint p) { return {p.x.ToDouble(), p.y.ToDouble()}; }

  FixedPoint ToFixed() const { return {RoundToFixed(x), RoundToFixed(y)}; }

  double Length() const { return std::sqrt(x * x + y * y); }
  double ManhattanLength() const { return std::abs(x) + std::abs(y); }

  /// A quarter turn from the x axis towards the y axis, and the opposite.
  constexpr Vector2 TurnedLeft() const { return {-y, x}; }
  constexpr Vector2 TurnedRight() const { return {y, -x}; }

  constexpr bool operator==(const Vector2&) const = default;

  double x = 0;
  double y = 0;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(double factor, Vector2 a) { return {factor * a.x, factor * a.y}; }

constexpr double DotProduct(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
/// Positive when b lies to the left of a.
constexpr double CrossProduct(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

/// The vector, which is not zero, at another length.
inline Vector2 WithLength(Vector2 v, double length) { return length / v.Length() * v; }

}  // namespace qv::im
