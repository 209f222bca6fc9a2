/*
 * Bounds what affine maps produce, and inverts them in 16.16. Inversion scales the linear part by
 * a power of two, checks that the determinant leaves the quotients in range, divides, and takes
 * the scaling out last.
 */
#include "runtime/matrix.h"

namespace qv {
namespace {

/// Two products of this size can be subtracted without overflow.
constexpr int32_t kLargestDiagonalProduct = 16'000;
/// The largest power of two whose reciprocal is still exact.
constexpr Fixed16_16 kLargestScale = 16384_fx;

Fixed16_16 LargestLinearEntry(const Matrix& m) { return std::max({Abs(m.a), Abs(m.b), Abs(m.c), Abs(m.d)}); }

void ScaleLinearPart(Matrix& m, Fixed16_16 factor) {
  for (Fixed16_16* entry : {&m.a, &m.b, &m.c, &m.d}) *entry *= factor;
}

}  // namespace

FixedRect TransformRectBounds(const FixedRect& rect, const Matrix& m) {
  const FixedPoint p = TransformPoint({rect.x0, rect.y0}, m);
  const FixedPoint q = TransformPoint({rect.x0, rect.y1}, m);
  const FixedPoint r = TransformPoint({rect.x1, rect.y0}, m);
  const FixedPoint s = TransformPoint({rect.x1, rect.y1}, m);
  return {std::min({p.x, q.x, r.x, s.x}), std::min({p.y, q.y, r.y, s.y}), std::max({p.x, q.x, r.x, s.x}),
          std::max({p.y, q.y, r.y, s.y})};
}

// One bound serves both output coordinates: the larger x factor, y factor and offset are summed,
// so a map that would fit can still be refused. The sum is 64-bit and cannot overflow itself.
bool Det2Fits(const Matrix& m, Fixed16_16 largest_x, Fixed16_16 largest_y) {
  bool overflowed = false;
  const int64_t reach = int64_t{FixedMulFlag(std::max(Abs(m.a), Abs(m.b)), largest_x, overflowed).raw} +
                        FixedMulFlag(std::max(Abs(m.c), Abs(m.d)), largest_y, overflowed).raw +
                        std::max(Abs(m.e), Abs(m.f)).raw;
  return !overflowed && reach <= kSaturatedMax;
}

bool MatrixInverseRangeOK(const Matrix& m) {
  const Fixed16_16 determinant = Abs(FixedDet2(m.a, m.b, m.c, m.d));
  // The inverse's entries are these entries over the determinant, so from 1 upwards they do not
  // grow. A determinant of 0.5 allows entries below about 16384; 0 allows none, which rejects
  // singular matrices.
  return determinant >= 1_fx || LargestLinearEntry(m) < Fixed16_16::Max() * determinant;
}

Fixed16_16 MatrixNormalise(Matrix& m, NormaliseFor purpose) {
  Fixed16_16 largest = LargestLinearEntry(m);
  if (largest == 0_fx) return 1_fx;

  Fixed16_16 scale = 1_fx;
  const auto halve = [&] { scale = scale / 2, largest = largest / 2; };
  if (purpose == NormaliseFor::Inversion) {
    int32_t product = std::max(Abs(m.a).Floor() * Abs(m.d).Floor(), Abs(m.b).Floor() * Abs(m.c).Floor());
    // Halving the matrix quarters its products: with a = d = 1000 and b = c = 0, three steps take
    // 1,000,000 to 15,625, so the scale is 1/8 and the result 8.
    for (; product > kLargestDiagonalProduct; product /= 4) halve();
  } else {
    while (largest >= 8_fx) halve();
  }
  while (largest < 1_fx && scale < kLargestScale) scale = scale * 2, largest = largest * 2;

  ScaleLinearPart(m, scale);
  return 1_fx / scale;
}

void MatrixDivideBy(Matrix& m, Fixed16_16 divisor) { ScaleLinearPart(m, 1_fx / divisor); }

std::optional<Matrix> TryMatrixInverse(const Matrix& m) {
  Matrix n = m;
  const Fixed16_16 undo = MatrixNormalise(n, NormaliseFor::Inversion);
  if (!MatrixInverseRangeOK(n)) return std::nullopt;

  const Fixed16_16 determinant = FixedSubSat(n.a * n.d, n.c * n.b);
  Matrix inverse = {n.d / determinant, -n.b / determinant, -n.c / determinant, n.a / determinant};
  const FixedPoint offset = {m.e / undo, m.f / undo};
  // The linear part still inverts the scaled matrix here, and `offset` carries the scale instead;
  // calling `MatrixDivideBy` first would apply it twice. With a = d = 1000 and e = 500, `undo` is
  // 8, `offset.x` is 62.5 and `inverse.e` comes to about -0.5.
  inverse.e = FixedSubSat(-inverse.a * offset.x, inverse.c * offset.y);
  inverse.f = FixedSubSat(-inverse.b * offset.x, inverse.d * offset.y);
  MatrixDivideBy(inverse, undo);
  return inverse;
}

Matrix MatrixInverse(AppContext& ctx, const Matrix& m) {
  const std::optional<Matrix> inverse = TryMatrixInverse(m);
  Require(ctx, inverse.has_value());
  return *inverse;
}

}  // namespace qv
