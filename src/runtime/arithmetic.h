#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "runtime/errors.h"

// Integer arithmetic that says what it does on overflow: wrap, saturate or raise.

namespace qv {

/// Saturation is symmetric, so that a saturated value can be negated.
inline constexpr int32_t kSaturatedMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kSaturatedMin = -kSaturatedMax;

constexpr int32_t WrappingAdd(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); }
constexpr int32_t WrappingSub(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} - b); }
constexpr int32_t WrappingMul(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} * b); }
constexpr int32_t WrappingNeg(int32_t a) { return WrappingSub(0, a); }

/// The value itself when it fits 32 bits, else the saturation bound of its sign.
constexpr int32_t Saturate32(int64_t value) {
  if (value == static_cast<int32_t>(value)) return static_cast<int32_t>(value);
  return value < 0 ? kSaturatedMin : kSaturatedMax;
}

constexpr int32_t IntAddSat(int32_t a, int32_t b) { return Saturate32(int64_t{a} + b); }
constexpr int32_t IntSubSat(int32_t a, int32_t b) { return Saturate32(int64_t{a} - b); }
constexpr int32_t IntAbsSat(int32_t a) { return a < 0 ? IntSubSat(0, a) : a; }

constexpr int64_t Int64AddSat(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

/// Truncates towards zero and saturates; not-a-number gives 0.
constexpr int32_t TruncateToInt32(double value) {
  if (value != value) return 0;
  return static_cast<int32_t>(std::clamp<double>(value, kSaturatedMin, kSaturatedMax));
}

/// The index of the highest set bit; 0 for 0.
constexpr int HighestBit(uint32_t value) { return std::bit_width(value | 1) - 1; }

/// The sum, or the given error when it does not fit.
template <std::integral T>
T CheckedAdd(AppContext& ctx, T a, std::type_identity_t<T> b, RuntimeCode error) {
  T sum;
  if (__builtin_add_overflow(a, b, &sum)) ThrowError(ctx, error);
  return sum;
}

/// The product, or the given error when it does not fit.
template <std::integral T>
T CheckedMul(AppContext& ctx, T a, std::type_identity_t<T> b, RuntimeCode error) {
  T product;
  if (__builtin_mul_overflow(a, b, &product)) ThrowError(ctx, error);
  return product;
}

/// Raises `OperationFailed` when the value does not fit.
inline int32_t ToInt32OrThrow(AppContext& ctx, int64_t value) {
  if (!std::in_range<int32_t>(value)) ThrowError(ctx, RuntimeCode::OperationFailed);
  return static_cast<int32_t>(value);
}

}  // namespace qv
