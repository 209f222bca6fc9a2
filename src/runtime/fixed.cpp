/*
 * Computes roots, sines, logarithms, powers and small vector products on 16.16 numbers, in
 * integers except for the sine. Several functions first scale their arguments by a power of two,
 * so that products neither overflow nor lose their bits; the length scales its result back, while
 * the dot product does not.
 */
#include "runtime/fixed.h"

#include <array>
#include <cmath>

namespace qv {
namespace {

/// log2(1 + t) and 2^t for t in [0, 1), highest power first.
constexpr std::array kLog2Polynomial = {-1693, 7982, -18212, 29985, -47064, 94538, 0};
// Raw 16.16 words. The last is the value at t = 0, here exactly 1.
constexpr std::array kExp2Polynomial = {888, 3409, 15819, 45418, 65536};

Fixed16_16 Horner(std::span<const int32_t> coefficients, Fixed16_16 t) {
  Fixed16_16 sum;
  for (int32_t coefficient : coefficients) sum = sum * t + Fixed16_16::FromRaw(coefficient);
  return sum;
}

Fixed16_16 Exp2(Fixed16_16 power) {
  if (power < -16_fx) return 0_fx;
  if (power >= 15_fx) return Fixed16_16::Max();
  const Fixed16_16 mantissa = Horner(kExp2Polynomial, power.Fraction());
  // The whole part of the power becomes a shift: for -1.5 the floor is -2 and the fraction 0.5, so
  // 1.414 is shifted right by 2 to give 0.354.
  return power.Floor() >= 0 ? mantissa * (1 << power.Floor()) : mantissa >> -power.Floor();
}

}  // namespace

Fixed16_16 FixedSqrt(Fixed16_16 a) {
  if (a < 0_fx) return 0_fx;
  int32_t rest = a.raw;
  int32_t root = 0;
  int32_t bit = 1 << 23;
  int32_t square = 1 << 30;
#pragma GCC unroll 24
  // Tries the result's bits from 128.0 down. `square` is the bit squared and the shifted root is
  // twice root times bit, so `trial` is what setting the bit adds to the square. For the last
  // eight bits `square` has shrunk to 0.
  for (int shift = 8; shift > -16; --shift, bit >>= 1, square >>= 2) {
    const int32_t trial = square + (shift > 0 ? root << shift : root >> -shift);
    if (rest >= trial) {
      root += bit;
      rest -= trial;
    }
  }
  return Fixed16_16::FromRaw(root);
}

Fixed16_16 FixedHypot(Fixed16_16 x, Fixed16_16 y) {
  // The larger component is brought between 1/2 and 128, where its square neither vanishes nor overflows.
  x = Abs(x);
  y = Abs(y);
  int halvings = 0;
  int doublings = 0;
  for (; std::max(x, y) >= 128_fx; ++halvings) x = x >> 1, y = y >> 1;
  // Zero is left out because doubling would never end on it.
  for (; std::max(x, y) > 0_fx && std::max(x, y) <= 0.5_fx; ++doublings) x = x << 1, y = y << 1;
  // For (300, 400), two halvings give (75, 100), whose length 125 times 4 is 500.
  return (FixedSqrt(x * x + y * y) >> doublings) * (1 << halvings);
}

Fixed16_16 FixedSin(Fixed16_16 radians) {
  const float angle = static_cast<float>(radians.raw) / Fixed16_16::kOneRaw;
  return Fixed16_16::FromDouble(std::sin(double{angle}));
}

Fixed16_16 FixedLog2(Fixed16_16 positive) {
  // 10 is split into 2^3 times 1.25, so the result is 3 plus the polynomial at 0.25.
  const int exponent = HighestBit(positive.raw) - Fixed16_16::kFractionBits;
  const Fixed16_16 mantissa = exponent >= 0 ? positive >> exponent : positive << -exponent;
  return Horner(kLog2Polynomial, mantissa - 1_fx) + Fixed16_16::FromInt(exponent);
}

Fixed16_16 FixedPow(Fixed16_16 base, Fixed16_16 exponent) {
  if (base == 0_fx) return 0_fx;
  if (base > 0_fx) return Exp2(exponent * FixedLog2(base));
  Fixed16_16 product = 1_fx;
  for (int32_t count = std::abs(exponent.Floor()); count > 0; --count) product *= base;
  return exponent < 0_fx ? 1_fx / product : product;
}

Fixed16_16 FixedDet2(Fixed16_16 a, Fixed16_16 b, Fixed16_16 c, Fixed16_16 d) {
  bool overflowed = false;
  // Both products share the flag, so one test covers them.
  const Fixed16_16 determinant = FixedSubSat(FixedMulFlag(a, d, overflowed), FixedMulFlag(c, b, overflowed));
  return overflowed ? Fixed16_16::Max() : determinant;
}

void FixedPairNormalise(Fixed16_16& x, Fixed16_16& y) {
  int64_t mean = (int64_t{Abs(x).raw} + Abs(y).raw) / 2;
  // One shift for both keeps the direction; a mean of 100 goes to 12.5, then 1.5625.
  for (; mean > (8_fx).raw; mean >>= 3) x = x >> 3, y = y >> 3;
  for (; mean > 0 && mean < (0.125_fx).raw; mean <<= 3) x = x << 3, y = y << 3;
}

Fixed16_16 FixedDot2(Fixed16_16 x1, Fixed16_16 y1, Fixed16_16 x2, Fixed16_16 y2) {
  FixedPairNormalise(x1, y1);
  FixedPairNormalise(x2, y2);
  return x1 * x2 + y1 * y2;
}

void FixedArrayRescale(std::span<Fixed16_16> values, Fixed16_16 magnitude) {
  magnitude = Abs(magnitude);
  if (magnitude == 0_fx) return;
  for (; magnitude > 64_fx; magnitude = magnitude / 2) {
    for (Fixed16_16& value : values) value = value / 2;
  }
  for (; magnitude < 32_fx; magnitude = magnitude * 2) {
    for (Fixed16_16& value : values) value = value * 2;
  }
}

}  // namespace qv
