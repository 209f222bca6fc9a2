#pragma once

#include <array>
#include <cmath>

#include "runtime/matrix.h"

namespace qv::im {

using RealPoint = Point<double>;

constexpr RealPoint ToReal(FixedPoint p) { return {p.x.ToDouble(), p.y.ToDouble()}; }
constexpr RealPoint operator-(RealPoint a, RealPoint b) { return {a.x - b.x, a.y - b.y}; }
constexpr double Dot(RealPoint a, RealPoint b) { return a.x * b.x + a.y * b.y; }

/// The nearest 16.16 number; saturates.
inline Fixed16_16 RoundToFixed(double value) {
  return Fixed16_16::FromRaw(TruncateToInt32(std::round(value * Fixed16_16::kOneRaw)));
}

/// Four corners, in order around the outline.
struct RealQuad {
  std::array<double, 4> x;
  std::array<double, 4> y;
};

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

  RealQuad MapCorners(const IntRect& rect) const {
    const auto corner = [this](double x, double y) { return Map({x, y}); };
    const RealPoint p[] = {corner(rect.x0, rect.y0), corner(rect.x1, rect.y0), corner(rect.x1, rect.y1),
                           corner(rect.x0, rect.y1)};
    return {{p[0].x, p[1].x, p[2].x, p[3].x}, {p[0].y, p[1].y, p[2].y, p[3].y}};
  }

  // How far a step of one pixel moves the mapped point.
  RealPoint PerColumn() const { return per_column_; }
  RealPoint PerRow() const { return per_row_; }

 private:
  RealPoint translation_;
  RealPoint per_column_;
  RealPoint per_row_;
};

}  // namespace qv::im
