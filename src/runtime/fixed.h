#pragma once

#include <compare>
#include <cstdint>
#include <span>

#include "runtime/arithmetic.h"

namespace qv {

/// A signed number with 16 fraction bits: the library's geometry, colour and function value.
///
/// `+` and `-` wrap; `*` and `/` between two of them are `FixedMul` and `FixedDiv`, which saturate. Scaling
/// by a plain integer works on the raw word.
struct Fixed16_16 {
  static constexpr int kFractionBits = 16;
  static constexpr int32_t kOneRaw = 1 << kFractionBits;

  static constexpr Fixed16_16 FromRaw(int32_t raw) { return {raw}; }
  /// Saturates.
  static constexpr Fixed16_16 FromInt(int32_t value) { return {Saturate32(int64_t{value} * kOneRaw)}; }
  /// Truncates towards zero and saturates.
  static constexpr Fixed16_16 FromDouble(double value) { return {TruncateToInt32(value * kOneRaw)}; }
  static constexpr Fixed16_16 Max() { return {kSaturatedMax}; }
  static constexpr Fixed16_16 Min() { return {kSaturatedMin}; }

  constexpr int32_t Floor() const { return raw >> kFractionBits; }
  constexpr int32_t Ceil() const {
    return static_cast<int32_t>((int64_t{raw} + kOneRaw - 1) >> kFractionBits);
  }
  /// Halves go up.
  constexpr int32_t Round() const {
    return static_cast<int32_t>((int64_t{raw} + kOneRaw / 2) >> kFractionBits);
  }
  constexpr int32_t Truncate() const { return raw / kOneRaw; }
  /// What lies above `Floor`.
  constexpr Fixed16_16 Fraction() const { return {raw & (kOneRaw - 1)}; }
  constexpr double ToDouble() const { return static_cast<double>(raw) / kOneRaw; }

  constexpr auto operator<=>(const Fixed16_16&) const = default;

  int32_t raw = 0;
};

constexpr Fixed16_16 operator""_fx(unsigned long long value) {
  return Fixed16_16::FromInt(static_cast<int32_t>(value));
}
constexpr Fixed16_16 operator""_fx(long double value) {
  return Fixed16_16::FromDouble(static_cast<double>(value));
}

constexpr Fixed16_16 Abs(Fixed16_16 a) { return {IntAbsSat(a.raw)}; }
constexpr Fixed16_16 FixedAddSat(Fixed16_16 a, Fixed16_16 b) { return {IntAddSat(a.raw, b.raw)}; }
constexpr Fixed16_16 FixedSubSat(Fixed16_16 a, Fixed16_16 b) { return {IntSubSat(a.raw, b.raw)}; }

/// Rounds towards minus infinity and saturates.
constexpr Fixed16_16 FixedMul(Fixed16_16 a, Fixed16_16 b) {
  return {Saturate32((int64_t{a.raw} * b.raw) >> Fixed16_16::kFractionBits)};
}

/// Truncates towards zero. On overflow it saturates and sets the flag, which it never clears.
constexpr Fixed16_16 FixedMulFlag(Fixed16_16 a, Fixed16_16 b, bool& overflowed) {
  const int64_t product = int64_t{a.raw} * b.raw / Fixed16_16::kOneRaw;
  if (product >= kSaturatedMin && product <= kSaturatedMax) return {static_cast<int32_t>(product)};
  overflowed = true;
  return product < 0 ? Fixed16_16::Min() : Fixed16_16::Max();
}

/// Whether `FixedDiv` would saturate.
constexpr bool FixedDivOverflows(Fixed16_16 a, Fixed16_16 b) {
  return a.raw != 0 && Abs(a).raw >= int64_t{Abs(b).raw} << 15;
}

/// Truncates towards zero and saturates. 0 / 0 is 0; anything else over 0 is the positive bound.
constexpr Fixed16_16 FixedDiv(Fixed16_16 a, Fixed16_16 b) {
  if (b.raw == 0) return a.raw == 0 ? a : Fixed16_16::Max();
  const int32_t magnitude = Saturate32(int64_t{Abs(a).raw} * Fixed16_16::kOneRaw / Abs(b).raw);
  return {(a.raw < 0) != (b.raw < 0) ? -magnitude : magnitude};
}

constexpr Fixed16_16 operator-(Fixed16_16 a) { return {WrappingNeg(a.raw)}; }
constexpr Fixed16_16 operator+(Fixed16_16 a, Fixed16_16 b) { return {WrappingAdd(a.raw, b.raw)}; }
constexpr Fixed16_16 operator-(Fixed16_16 a, Fixed16_16 b) { return {WrappingSub(a.raw, b.raw)}; }
constexpr Fixed16_16 operator*(Fixed16_16 a, Fixed16_16 b) { return FixedMul(a, b); }
constexpr Fixed16_16 operator/(Fixed16_16 a, Fixed16_16 b) { return FixedDiv(a, b); }
constexpr Fixed16_16& operator+=(Fixed16_16& a, Fixed16_16 b) { return a = a + b; }
constexpr Fixed16_16& operator-=(Fixed16_16& a, Fixed16_16 b) { return a = a - b; }
constexpr Fixed16_16& operator*=(Fixed16_16& a, Fixed16_16 b) { return a = a * b; }
constexpr Fixed16_16& operator/=(Fixed16_16& a, Fixed16_16 b) { return a = a / b; }

/// Saturates.
constexpr Fixed16_16 operator*(Fixed16_16 a, int32_t factor) { return {Saturate32(int64_t{a.raw} * factor)}; }
/// Truncates towards zero; the divisor is not 0.
constexpr Fixed16_16 operator/(Fixed16_16 a, int32_t divisor) {
  return {Saturate32(int64_t{a.raw} / divisor)};
}
constexpr Fixed16_16 operator>>(Fixed16_16 a, int bits) { return {a.raw >> bits}; }
constexpr Fixed16_16 operator<<(Fixed16_16 a, int bits) { return {a.raw << bits}; }

constexpr Fixed16_16 FixedMulFloat(Fixed16_16 a, float factor) { return a * Fixed16_16::FromDouble(factor); }
constexpr Fixed16_16 FixedFromDoubleProduct(double factor, Fixed16_16 a) {
  return a * Fixed16_16::FromDouble(factor);
}

/// Maps 0..255 onto 0..1.0 exactly.
constexpr Fixed16_16 FixedFromByte(uint8_t byte) { return Fixed16_16::FromRaw(byte * 257 + (byte >> 7)); }

/// The inverse of FixedFromByte, for a value in 0..1.0. One half gives 127.
constexpr uint8_t ByteFromFixed(Fixed16_16 value) {
  return static_cast<uint8_t>((value.raw - (value >= 0.5_fx ? 1 : 0)) >> 8);
}

constexpr Fixed16_16 ClampToUnit(Fixed16_16 value) { return std::clamp(value, 0_fx, 1_fx); }

/// A bit-serial square root; 0 for negative numbers. Tiny arguments come out high: the root of 0 is 0xFF raw.
Fixed16_16 FixedSqrt(Fixed16_16 a);
/// The length of the vector (x, y), saturating.
Fixed16_16 FixedHypot(Fixed16_16 x, Fixed16_16 y);
Fixed16_16 FixedSin(Fixed16_16 radians);
Fixed16_16 FixedLog2(Fixed16_16 positive);
/// 0 to any power is 0, and a negative base takes the floor of its exponent.
Fixed16_16 FixedPow(Fixed16_16 base, Fixed16_16 exponent);

/// a·d − c·b; the positive bound when a product overflows.
Fixed16_16 FixedDet2(Fixed16_16 a, Fixed16_16 b, Fixed16_16 c, Fixed16_16 d);

/// Scales both by one power of 8, so that their mean magnitude lies between 1/8 and 8.
void FixedPairNormalise(Fixed16_16& x, Fixed16_16& y);
/// The dot product of two normalised vectors: it tells their angle, not their size.
Fixed16_16 FixedDot2(Fixed16_16 x1, Fixed16_16 y1, Fixed16_16 x2, Fixed16_16 y2);
/// Scales the values by the power of 2 that brings `magnitude` between 32 and 64, unless that is 0.
void FixedArrayRescale(std::span<Fixed16_16> values, Fixed16_16 magnitude);

}  // namespace qv
