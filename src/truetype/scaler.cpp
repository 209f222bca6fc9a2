/*
 * Turns font units into 26.6 pixels and applies the rest of a matrix to the points. The
 * constructor of TTAxisScaler chooses a method once, and later scaling follows that choice.
 * AxisScales takes the size of each axis out of the matrix, and TransformPoints divides by those
 * scales, so that points already scaled are not enlarged twice.
 */
#include "truetype/scaler.h"

#include <algorithm>
#include <array>
#include <bit>

namespace qv::truetype {

TTAxisScaler::TTAxisScaler(Fixed16_16 pixels_per_em, uint16_t units_per_em) {
  constexpr int32_t kLargestExactMultiplier = 0x7FFF;
  constexpr int32_t kOverflowingSize = 0x2000000;

  // Cancel all common factors of two but one, which keeps half the divisor whole.
  int32_t size = pixels_per_em.raw;
  int32_t em = int32_t{units_per_em} << 16;
  // For 12 pixels and 2048 units this is 17, leaving a size of 6 and an em of 1024. The multiplier
  // is then 384 and the shift 10, so 2048 units give 768, which is 12 pixels.
  const int common_zeros = std::max(std::countr_zero(static_cast<uint32_t>(size | em)) - 1, 0);
  size >>= common_zeros;
  em >>= common_zeros;

  // From 0x2000000 on, multiplying by 64 would overflow 32 bits, so the divisor is divided
  // instead.
  multiplier_ = size < kOverflowingSize ? size * kPixel : size;
  divisor_ = size < kOverflowingSize ? em : em / kPixel;
  factor_ = FixedDiv(Fixed16_16::FromRaw(multiplier_), Fixed16_16::FromRaw(divisor_));
  shift_ = TTLog2(divisor_);
  if (multiplier_ > kLargestExactMultiplier) {
    method_ = Method::FixedMul;
  } else if (shift_ < 0) {
    method_ = Method::Division;
  }
}

F26Dot6 TTAxisScaler::Scale26Dot6(int32_t font_units) const {
  constexpr int32_t kLargestShiftMultiplier = 510;
  // The input already carries the factor 64. The division is exact, because a multiplier small
  // enough for this method was made by multiplying by kPixel.
  if (method_ == Method::Division) return ScaleByDivision(font_units, multiplier_ / kPixel);
  if (method_ == Method::Shift && multiplier_ <= kLargestShiftMultiplier) {
    return ScaleByShift(font_units, shift_ + 6);
  }
  return MultiplyBy(font_units, PixelsPerUnit());
}

FixedPoint AxisScales(const Matrix& matrix) {
  return {std::max(Abs(matrix.a), Abs(matrix.b)), std::max(Abs(matrix.c), Abs(matrix.d))};
}

TTTransformClass ClassifyTransform(const Matrix& matrix) {
  // Brought to a common size, the products below neither overflow nor vanish.
  std::array<Fixed16_16, 4> linear = {matrix.a, matrix.b, matrix.c, matrix.d};
  const FixedPoint scales = AxisScales(matrix);
  FixedArrayRescale(linear, std::max(scales.x, scales.y));
  const auto [a, b, c, d] = linear;

  // The rows are perpendicular, so there is no shear, and unequal row lengths alone mean
  // stretching.
  if (a * c + b * d == 0_fx) {
    const bool diagonal = b == 0_fx && c == 0_fx;
    const bool antidiagonal = a == 0_fx && d == 0_fx;
    return {.rotated = !diagonal && !antidiagonal, .stretched = a * a + b * b != c * c + d * d};
  }
  const bool rotated = a != 0_fx && b != 0_fx;
  return {.rotated = rotated, .stretched = rotated || a * a + b * b != 1_fx || a * d - b * c != 1_fx};
}

void TransformPoints(std::span<TTPoint> points, const Matrix& matrix, FixedPoint scales) {
  // Division by a scale of 0 has to be avoided here.
  if (scales.x == 0_fx || scales.y == 0_fx) {
    std::ranges::fill(points, TTPoint{});
    return;
  }
  const Fixed16_16 a = FixedDiv(matrix.a, scales.x);
  const Fixed16_16 b = FixedDiv(matrix.b, scales.x);
  const Fixed16_16 c = FixedDiv(matrix.c, scales.y);
  const Fixed16_16 d = FixedDiv(matrix.d, scales.y);
  if (Matrix{a, b, c, d} == Matrix::Scale(1_fx, -1_fx)) {  // All upright text.
    // Saturation keeps the lowest integer from overflowing when negated.
    for (TTPoint& point : points) point.y = IntSubSat(0, point.y);
    return;
  }
  for (TTPoint& point : points) {
    point = TTPoint{MultiplyBy(point.x, a), MultiplyBy(point.x, b)} +
            TTPoint{MultiplyBy(point.y, c), MultiplyBy(point.y, d)};
  }
}

}  // namespace qv::truetype
