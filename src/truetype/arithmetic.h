#pragma once

#include <cstdint>

#include "runtime/fixed.h"

// The number formats of TrueType hinting. Hinted outlines depend on every rounding here, and the operands
// come from the font, so each function is exact and defined for all of them.

namespace qv::truetype {

/// A coordinate or a distance in 64ths of a pixel.
using F26Dot6 = int32_t;
inline constexpr F26Dot6 kPixel = 64;

/// A component of a unit vector.
using F2Dot14 = int16_t;
inline constexpr F2Dot14 kUnit = 0x4000;

/// A position or a displacement, in 26.6 or in font units. Its arithmetic wraps.
struct TTPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(TTPoint, TTPoint) = default;
  friend TTPoint operator+(TTPoint a, TTPoint b) { return {WrappingAdd(a.x, b.x), WrappingAdd(a.y, b.y)}; }
  friend TTPoint operator-(TTPoint a, TTPoint b) { return {WrappingSub(a.x, b.x), WrappingSub(a.y, b.y)}; }
};

/// A direction; along the x axis by default.
struct TTVector {
  F2Dot14 x = kUnit;
  F2Dot14 y = 0;

  friend bool operator==(TTVector, TTVector) = default;
};

inline F26Dot6 FloorToPixel(F26Dot6 value) { return value & -kPixel; }
inline F26Dot6 RoundToPixel(F26Dot6 value) { return FloorToPixel(WrappingAdd(value, kPixel / 2)); }
inline F26Dot6 CeilToPixel(F26Dot6 value) { return FloorToPixel(WrappingAdd(value, kPixel - 1)); }

/// A value of any format times a 16.16 factor, rounded down; saturates.
inline int32_t MultiplyBy(int32_t value, Fixed16_16 factor) {
  return FixedMul(Fixed16_16::FromRaw(value), factor).raw;
}

/// A value of any format divided by a 16.16 divisor, truncated; saturates.
inline int32_t DivideBy(int32_t value, Fixed16_16 divisor) {
  return FixedDiv(Fixed16_16::FromRaw(value), divisor).raw;
}

inline int64_t TTMul64(int32_t a, int32_t b) { return int64_t{a} * b; }

/// The quotient, with halves rounded away from zero. Saturates, also for a divisor of 0.
int32_t TTDiv64(int64_t dividend, int32_t divisor);

/// a * b / c without overflow of the product.
inline int32_t TTMulDiv(int32_t a, int32_t b, int32_t c) { return TTDiv64(TTMul64(a, b), c); }

/// A value times a 2.14 factor, with halves rounded up.
inline int32_t TTMul2Dot14(int32_t value, int32_t factor) {
  return static_cast<int32_t>((TTMul64(value, factor) + kUnit / 2) >> 14);
}

F26Dot6 TTMul26Dot6(F26Dot6 a, F26Dot6 b);

/// The square root of a 2.30 number below 2.0, rounded to nearest; 0x80000000 for larger arguments.
uint32_t TTSqrt(uint32_t value);

/// n for exactly two to the power n, otherwise -1.
int TTLog2(uint32_t value);

/// The unit vector in the direction of a displacement; the x axis when there is none.
TTVector NormaliseVector(TTPoint displacement);

}  // namespace qv::truetype
