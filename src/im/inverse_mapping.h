#pragma once

#include "runtime/matrix.h"

namespace qv::im {

using RealPoint = Point<double>;

constexpr RealPoint ToReal(FixedPoint p) { return {p.x.ToDouble(), p.y.ToDouble()}; }
constexpr RealPoint operator-(RealPoint a, RealPoint b) { return {a.x - b.x, a.y - b.y}; }
constexpr double Dot(RealPoint a, RealPoint b) { return a.x * b.x + a.y * b.y; }

/// The way back from device pixels to the space of a picture. It is kept in floating point, because the
/// inverse of a strong enlargement has too few bits in 16.16 to stay within a pixel across the screen.
class InverseMapping {
 public:
  /// The matrix must have an inverse.
  explicit InverseMapping(const Matrix& m) : translation_(ToReal({m.e, m.f})) {
    const double determinant = m.a.ToDouble() * m.d.ToDouble() - m.b.ToDouble() * m.c.ToDouble();
    per_column_ = {m.d.ToDouble() / determinant, -m.b.ToDouble() / determinant};
    per_row_ = {-m.c.ToDouble() / determinant, m.a.ToDouble() / determinant};
  }

  RealPoint Map(RealPoint device) const {
    const RealPoint p = device - translation_;
    return {p.x * per_column_.x + p.y * per_row_.x, p.x * per_column_.y + p.y * per_row_.y};
  }

  RealPoint MapPixelCentre(int32_t x, int32_t y) const { return Map({x + 0.5, y + 0.5}); }

  // How far a step of one pixel moves the mapped point.
  RealPoint PerColumn() const { return per_column_; }
  RealPoint PerRow() const { return per_row_; }

 private:
  RealPoint translation_;
  RealPoint per_column_;
  RealPoint per_row_;
};

}  // namespace qv::im
