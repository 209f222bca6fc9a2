// User-space numbers, which keep their value up to device space: 47.16, saturating, and exactly 16.16
// wherever that fits. The viewer's layout uses the other wide type, `pdf::viewer::BigCoord`: 64.16, wrapping.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

#include "runtime/geometry.h"

namespace qv {

/// Products of two 64-bit numbers.
__extension__ using Int128 = __int128;

/// A number of user space: 16 fraction bits like `Fixed16_16`, and 47 bits of integer part.
///
/// Writers that print a whole document on one canvas put pages tens of thousands of units away and bring
/// them back with a `cm`, so the numbers of content keep their value in this form until the point where
/// they reach device space; only there, with the page's pixels in hand, are they narrowed to 16.16. Where
/// both fit, every operation gives exactly what the `Fixed16_16` one gives: products round towards minus
/// infinity. Nothing wraps: results saturate at the ends of 64 bits.
struct WideFixed {
  static constexpr int kFractionBits = Fixed16_16::kFractionBits;
  static constexpr int64_t kOneRaw = int64_t{1} << kFractionBits;

  static constexpr WideFixed FromRaw(int64_t raw) { return {raw}; }
  static constexpr WideFixed From(Fixed16_16 value) { return {value.raw}; }
  static constexpr WideFixed FromInt(int32_t value) { return {int64_t{value} * kOneRaw}; }
  /// Saturates.
  static constexpr WideFixed FromInt(int64_t value) {
    int64_t raw = 0;
    if (!__builtin_mul_overflow(value, kOneRaw, &raw)) [[likely]]
      return {raw};
    return {Saturate(static_cast<Int128>(value) * kOneRaw)};
  }
  /// Truncates towards zero and saturates; not-a-number gives 0.
  static constexpr WideFixed FromDouble(double value) {
    if (value != value) return {0};
    constexpr double kLimit = 0x1p62;
    return {static_cast<int64_t>(std::clamp(value * kOneRaw, -kLimit, kLimit))};
  }

  /// Saturates as `Fixed16_16` does, at the negation of its largest value.
  constexpr Fixed16_16 Narrow() const {
    return Fixed16_16::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(raw, kSaturatedMin, kSaturatedMax)));
  }
  constexpr bool FitsFixed() const { return raw >= kSaturatedMin && raw <= kSaturatedMax; }
  constexpr int64_t Floor() const { return raw >> kFractionBits; }
  constexpr int64_t Ceil() const {
    return static_cast<int64_t>((Int128{raw} + kOneRaw - 1) >> kFractionBits);
  }
  /// Halves go up.
  constexpr int64_t Round() const {
    return static_cast<int64_t>((Int128{raw} + kOneRaw / 2) >> kFractionBits);
  }
  /// The whole number below, as a number.
  constexpr WideFixed Whole() const { return {raw & ~(kOneRaw - 1)}; }
  constexpr double ToDouble() const { return static_cast<double>(raw) / kOneRaw; }

  constexpr auto operator<=>(const WideFixed&) const = default;

  static constexpr int64_t Saturate(Int128 value) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    return value > kMax ? kMax : value < -kMax ? -kMax : static_cast<int64_t>(value);
  }

  int64_t raw = 0;
};

constexpr WideFixed operator+(WideFixed a, WideFixed b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a.raw, b.raw, &sum)) [[likely]]
    return WideFixed::FromRaw(sum);
  return WideFixed::FromRaw(WideFixed::Saturate(static_cast<Int128>(a.raw) + b.raw));
}
constexpr WideFixed operator-(WideFixed a, WideFixed b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a.raw, b.raw, &difference)) [[likely]]
    return WideFixed::FromRaw(difference);
  return WideFixed::FromRaw(WideFixed::Saturate(static_cast<Int128>(a.raw) - b.raw));
}
constexpr WideFixed operator-(WideFixed a) { return WideFixed::FromRaw(-a.raw); }
/// Rounds towards minus infinity, as `FixedMul` does.
constexpr WideFixed operator*(WideFixed a, WideFixed b) {
  // Two numbers of 32 bits, as most are, cannot overflow 64.
  if (a.raw == static_cast<int32_t>(a.raw) && b.raw == static_cast<int32_t>(b.raw)) [[likely]] {
    return WideFixed::FromRaw(a.raw * b.raw >> WideFixed::kFractionBits);
  }
  return WideFixed::FromRaw(
      WideFixed::Saturate(static_cast<Int128>(a.raw) * b.raw >> WideFixed::kFractionBits));
}
constexpr WideFixed& operator+=(WideFixed& a, WideFixed b) { return a = a + b; }
constexpr WideFixed& operator-=(WideFixed& a, WideFixed b) { return a = a - b; }

using WidePoint = Point<WideFixed>;

constexpr WidePoint Widen(FixedPoint p) { return {WideFixed::From(p.x), WideFixed::From(p.y)}; }
constexpr FixedPoint Narrow(WidePoint p) { return {p.x.Narrow(), p.y.Narrow()}; }
constexpr WidePoint operator+(WidePoint a, WidePoint b) { return {a.x + b.x, a.y + b.y}; }
constexpr WidePoint operator-(WidePoint a, WidePoint b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace qv
