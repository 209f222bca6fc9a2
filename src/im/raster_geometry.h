// Rectangles, scale factors and rectangular paths under a matrix.
#pragma once

#include "runtime/matrix.h"
#include "runtime/packed_point.h"

namespace qv::im {

/// Whether upright rectangles stay upright, if perhaps turned by a quarter.
constexpr bool KeepsAxesAligned(const Matrix& m) {
  return (m.b == 0_fx && m.c == 0_fx) || (m.a == 0_fx && m.d == 0_fx);
}

/// The pixels that the rectangle touches after the map.
inline IntRect TransformIntRect(const IntRect& rect, const Matrix& m) {
  return FixedRectToIntRect(TransformRectBounds(IntRectToFixed(rect), m));
}

/// The most and the least that a matrix stretches any direction.
struct ScaleFactors {
  Fixed16_16 major;
  Fixed16_16 minor;
};

ScaleFactors MatrixScaleFactors(const Matrix& m);

/// The closed path (x0, y0), (x0, y1), (x1, y1), (x1, y0).
PathPoints PathFromRect(AppContext& ctx, const FixedRect& rect);

}  // namespace qv::im
