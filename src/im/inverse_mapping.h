// The way back from device pixels into the space of a picture.
#pragma once

#include <array>

#include "im/vector2.h"
#include "runtime/matrix.h"

namespace qv::im {

/// Four corners, in order around the outline.
struct Quad {
  std::array<double, 4> x;
  std::array<double, 4> y;
};

/// The way back from device pixels to the space of a picture. It is kept in floating point, because the
/// inverse of a strong enlargement has too few bits in 16.16 to stay within a pixel across the screen.
class InverseMapping {
 public:
  /// The matrix must have an inverse.
  explicit InverseMapping(const Matrix& m) : translation_(Vector2::From({m.e, m.f})) {
    const double determinant = m.a.ToDouble() * m.d.ToDouble() - m.b.ToDouble() * m.c.ToDouble();
    per_column_ = {m.d.ToDouble() / determinant, -m.b.ToDouble() / determinant};
    per_row_ = {-m.c.ToDouble() / determinant, m.a.ToDouble() / determinant};
  }

  Vector2 Map(Vector2 device) const {
    const Vector2 p = device - translation_;
    return p.x * per_column_ + p.y * per_row_;
  }

  Vector2 MapPixelCentre(int32_t x, int32_t y) const { return Map({x + 0.5, y + 0.5}); }

  Quad MapCorners(const IntRect& rect) const {
    const auto corner = [this](double x, double y) { return Map({x, y}); };
    const Vector2 p[] = {corner(rect.x0, rect.y0), corner(rect.x1, rect.y0), corner(rect.x1, rect.y1),
                         corner(rect.x0, rect.y1)};
    return {{p[0].x, p[1].x, p[2].x, p[3].x}, {p[0].y, p[1].y, p[2].y, p[3].y}};
  }

  // How far a step of one pixel moves the mapped point.
  Vector2 PerColumn() const { return per_column_; }
  Vector2 PerRow() const { return per_row_; }

 private:
  Vector2 translation_;
  Vector2 per_column_;
  Vector2 per_row_;
};

}  // namespace qv::im
