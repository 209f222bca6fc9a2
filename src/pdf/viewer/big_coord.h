// The viewer's layout numbers, 64.16: positions and sizes of pages laid end to end, whose integer part wraps
// as the layout's arithmetic always has. Content's user-space numbers are the other wide type, `WideFixed`
// (runtime/wide_fixed.h): 47.16, saturating, and exactly 16.16 wherever that fits.
#pragma once

#include <compare>
#include <cstdint>

#include "runtime/fixed.h"
#include "runtime/wide_fixed.h"

namespace qv::pdf::viewer {

/// A number with 64 integer and 16 fraction bits, for sizes that outgrow `Fixed16_16`. The integer part
/// wraps.
class BigCoord {
 public:
  constexpr BigCoord() = default;
  constexpr explicit BigCoord(int64_t integer) : integer_(integer) {}
  constexpr BigCoord(Fixed16_16 value) : BigCoord(Normalize(0, value.raw)) {}
  constexpr BigCoord(WideFixed value) : BigCoord(Normalize(0, value.raw)) {}

  /// Halves go down.
  constexpr int64_t Round() const { return integer_ + (fraction_ > Fixed16_16::kOneRaw / 2); }
  constexpr int64_t Ceiling() const { return integer_ + (fraction_ > 0); }

  friend constexpr BigCoord operator+(BigCoord a, BigCoord b) {
    return Normalize(a.Bits() + b.Bits(), a.fraction_ + b.fraction_);
  }
  friend constexpr BigCoord operator-(BigCoord a) { return Normalize(-a.Bits(), -a.fraction_); }
  friend constexpr BigCoord operator-(BigCoord a, BigCoord b) { return a + -b; }

  /// Rounds towards minus infinity.
  friend constexpr BigCoord operator*(BigCoord a, BigCoord b) {
    const int64_t fractions = int64_t{a.fraction_} * b.fraction_ >> Fixed16_16::kFractionBits;
    const uint64_t cross_products = a.Bits() * b.fraction_ + b.Bits() * a.fraction_;
    return Normalize(a.Bits() * b.Bits(), static_cast<int64_t>(cross_products + fractions));
  }

  constexpr auto operator<=>(const BigCoord&) const = default;

 private:
  /// Carries whatever of `fraction` lies outside 0 to 65,535 into the integer part.
  static constexpr BigCoord Normalize(uint64_t integer, int64_t fraction) {
    BigCoord result(static_cast<int64_t>(integer + (fraction >> Fixed16_16::kFractionBits)));
    result.fraction_ = static_cast<int32_t>(fraction & (Fixed16_16::kOneRaw - 1));
    return result;
  }

  constexpr uint64_t Bits() const { return static_cast<uint64_t>(integer_); }

  int64_t integer_ = 0;
  int32_t fraction_ = 0;  ///< Never negative: -0.25 is -1 and three quarters.
};

}  // namespace qv::pdf::viewer
