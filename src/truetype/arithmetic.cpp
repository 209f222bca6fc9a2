/*
 * Rounds and saturates the products, quotients and roots that hinting needs, in 64-bit integers
 * except where a square root calls for double. The functions keep no state.
 */
#include "truetype/arithmetic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace qv::truetype {
namespace {

// Negating as unsigned keeps INT64_MIN defined: its magnitude is 2 to the 63.
uint64_t Magnitude(int64_t value) {
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

int32_t TTDiv64(int64_t dividend, int32_t divisor) {
  using Limits = std::numeric_limits<int32_t>;
  const bool negative = (dividend < 0) != (divisor < 0);
  const int32_t saturated = negative ? Limits::min() : Limits::max();
  if (divisor == 0) return saturated;

  // Half the divisor is added to the magnitude, so halves round away from zero: -7 / 2 becomes (7
  // + 1) / 2 = 4, then -4.
  const uint64_t quotient = (Magnitude(dividend) + Magnitude(divisor) / 2) / Magnitude(divisor);
  if (quotient > Limits::max()) return saturated;
  return negative ? -static_cast<int32_t>(quotient) : static_cast<int32_t>(quotient);
}

F26Dot6 TTMul26Dot6(F26Dot6 a, F26Dot6 b) {
  // Products that surely fit 32 bits round their halves up, the others away from zero.
  constexpr uint64_t kLargestSmallOperand = 46340;
  const int64_t product = TTMul64(a, b);
  // The square of 46340 is just below 2 to the 31. On the small path -32 * 1 rounds up to 0;
  // -46368 * 1, which is -724.5 once divided by 64, takes the other path and gives -725.
  const bool small = std::max(Magnitude(a), Magnitude(b)) <= kLargestSmallOperand;
  if (small || product >= 0) return static_cast<F26Dot6>((product + kPixel / 2) >> 6);
  return static_cast<F26Dot6>(-((kPixel / 2 - product) >> 6));
}

uint32_t TTSqrt(uint32_t value) {
  constexpr uint32_t kTwo = 0x80000000;
  if (value >= kTwo) return kTwo;

  // The shift keeps 30 fraction bits in the root: 1.0 is 2 to the 30, becomes 2 to the 60 here,
  // and its root is 2 to the 30 again.
  const int64_t square = int64_t{value} << 30;
  auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(square)));
  // Truncation leaves the root at most one short of the nearest.
  if (square - root * root > root) ++root;
  return static_cast<uint32_t>(root);
}

int TTLog2(uint32_t value) { return std::has_single_bit(value) ? std::countr_zero(value) : -1; }

TTVector NormaliseVector(TTPoint displacement) {
  if (displacement == TTPoint{}) return {};
  const double x = displacement.x;
  const double y = displacement.y;
  const double length = std::sqrt(x * x + y * y);
  return {static_cast<F2Dot14>(std::lround(kUnit * x / length)),
          static_cast<F2Dot14>(std::lround(kUnit * y / length))};
}

}  // namespace qv::truetype
