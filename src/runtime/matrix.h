#pragma once

#include "runtime/geometry.h"

namespace qv {

/// An affine map, as PDF writes it: x' = a·x + c·y + e and y' = b·x + d·y + f. The default is the identity.
struct Matrix {
  static constexpr Matrix Translation(Fixed16_16 x, Fixed16_16 y) { return {.e = x, .f = y}; }
  static constexpr Matrix Scale(Fixed16_16 x, Fixed16_16 y) { return {.a = x, .d = y}; }

  /// The same map without its translation.
  constexpr Matrix Linear() const { return {a, b, c, d}; }

  constexpr bool operator==(const Matrix&) const = default;

  Fixed16_16 a = 1_fx;
  Fixed16_16 b = 0_fx;
  Fixed16_16 c = 0_fx;
  Fixed16_16 d = 1_fx;
  Fixed16_16 e = 0_fx;
  Fixed16_16 f = 0_fx;
};

/// The map that applies `first` and then `second`, in the arithmetic of the matrix's numbers.
template <class AnyMatrix>
constexpr AnyMatrix ComposeMatrices(const AnyMatrix& first, const AnyMatrix& second) {
  return {first.a * second.a + first.b * second.c,
          first.a * second.b + first.b * second.d,
          first.c * second.a + first.d * second.c,
          first.c * second.b + first.d * second.d,
          first.e * second.a + first.f * second.c + second.e,
          first.e * second.b + first.f * second.d + second.f};
}

/// The sums wrap.
constexpr Matrix MatrixConcat(const Matrix& first, const Matrix& second) {
  return ComposeMatrices(first, second);
}

/// Saturates.
constexpr FixedPoint TransformPoint(FixedPoint p, const Matrix& m) {
  const auto row = [p](Fixed16_16 by_x, Fixed16_16 by_y, Fixed16_16 offset) {
    constexpr int kShift = Fixed16_16::kFractionBits;
    return Fixed16_16::FromRaw(Saturate32((int64_t{by_x.raw} * p.x.raw >> kShift) +
                                          (int64_t{by_y.raw} * p.y.raw >> kShift) + offset.raw));
  };
  return {row(m.a, m.c, m.e), row(m.b, m.d, m.f)};
}

/// Maps a direction or a distance: the translation does not apply.
constexpr FixedPoint TransformVector(FixedPoint v, const Matrix& m) { return TransformPoint(v, m.Linear()); }

/// The box around the rectangle's four corners after the map.
FixedRect TransformRectBounds(const FixedRect& rect, const Matrix& m);

/// Whether every point up to these magnitudes can be mapped without overflow.
bool Det2Fits(const Matrix& m, Fixed16_16 largest_x, Fixed16_16 largest_y);

/// Whether the linear part of the inverse fits the number range.
bool MatrixInverseRangeOK(const Matrix& m);

/// The inverse, or nothing for a matrix that is singular or too nearly so. The translation saturates.
std::optional<Matrix> TryMatrixInverse(const Matrix& m);

/// Raises `Malformed` where `TryMatrixInverse` gives nothing.
Matrix MatrixInverse(AppContext& ctx, const Matrix& m);

/// What `MatrixNormalise` makes room for: products with coordinates, or the determinant.
enum class NormaliseFor { Mapping, Inversion };

/// Scales the linear part by a power of two into the range where it is precise and cannot overflow. Returns
/// the factor that undoes the scaling, which is 1 when nothing changed.
Fixed16_16 MatrixNormalise(Matrix& m, NormaliseFor purpose);

/// Divides the linear part.
void MatrixDivideBy(Matrix& m, Fixed16_16 divisor);

}  // namespace qv
