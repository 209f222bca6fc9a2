#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>

#include "pdf/store/character_classes.h"
#include "pdf/store/value.h"

// How numbers, names and strings are spelled. Any bytes mean something, so nothing here raises.

namespace qv::pdf::store {

// Each takes what is written between the token's delimiters, and returns the part of `output` that it filled.

/// `output` is as long as `written`.
std::span<uint8_t> DecodeName(ByteSpan written, std::span<uint8_t> output);
/// `output` is as long as `written`.
std::span<uint8_t> DecodeLiteralString(ByteSpan written, std::span<uint8_t> output);
/// `output` is half as long as `written`, rounded up.
std::span<uint8_t> DecodeHexString(ByteSpan written, std::span<uint8_t> output);

struct ParsedNumber {
  Value value;
  size_t length;  ///< Of the whole token, with any junk after the number.
};

namespace detail {

/// Wraps beyond 64 bits.
inline uint64_t ParseDigits(const uint8_t*& next, const uint8_t* end) {
  uint64_t value = 0;
  for (; next != end; ++next) {
    const uint64_t digit = uint64_t{*next} - '0';
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  return value;
}

// The decimals of a real are often more than the five that count, and are taken eight bytes at a time where
// eight are at hand: the bytes as one word, the first in its lowest byte.

inline constexpr size_t kWordDigits = 8;

inline uint64_t LoadWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

/// How many of the word's bytes, from the first, are digits.
inline size_t CountWordDigits(uint64_t word) {
  constexpr uint64_t kHighHalves = 0xF0F0'F0F0'F0F0'F0F0;
  constexpr uint64_t kThrees = 0x3030'3030'3030'3030;
  constexpr uint64_t kSixes = 0x0606'0606'0606'0606;
  // A digit's high half is 3, and stays 3 when 6 is added. Adding carries out of a byte only above 0xF9, into
  // the bytes after it, which no longer count.
  const uint64_t others = ((word & kHighHalves) ^ kThrees) | (((word + kSixes) & kHighHalves) ^ kThrees);
  return others == 0 ? kWordDigits : static_cast<size_t>(std::countr_zero(others)) / 8;
}

/// The value of the first `count` bytes of the word, which are digits; `count` is 1 to 8.
inline uint64_t WordDigitsValue(uint64_t word, size_t count) {
  constexpr uint64_t kThrees = 0x3030'3030'3030'3030;
  constexpr uint64_t kEveryFourth = 0x0000'00FF'0000'00FF;
  // The digits move to the top of the word, behind zeros, and pairs, fours and then all eight are joined.
  uint64_t digits = (word - kThrees) << (8 * (kWordDigits - count));
  digits = digits * 10 + (digits >> 8);
  return ((digits & kEveryFourth) * (100 + (uint64_t{1'000'000} << 32)) +
          ((digits >> 16) & kEveryFourth) * (1 + (uint64_t{10'000} << 32))) >>
         32;
}

/// Whether the digits, for which `ParseDigits` gave `value`, fit a 32-bit integer.
inline bool FitsSigned32(const uint8_t* first, const uint8_t* last, uint64_t value) {
  constexpr ptrdiff_t kMaxDigits = 10;
  for (; last - first > kMaxDigits; ++first) {
    if (*first != '0') return false;
  }
  return value <= INT32_MAX;
}

/// The first five decimals as 16 fraction bits, never rounded up. Moves past those five, or past all the
/// digits when eight bytes are at hand.
inline int32_t ParseFraction(const uint8_t*& next, const uint8_t* end) {
  constexpr int64_t kOne = int64_t{1} << 32;
  static constexpr int64_t kDecimalUnit[] = {
      0, kOne / 10, kOne / 100, kOne / 1'000, kOne / 10'000, kOne / 100'000};
  constexpr size_t kMaxDecimals = std::size(kDecimalUnit) - 1;
  size_t count = 0;
  int64_t decimals = 0;
  if (end - next >= static_cast<ptrdiff_t>(kWordDigits)) {
    const uint64_t word = LoadWord(next);
    const size_t digits = CountWordDigits(word);
    count = std::min(digits, kMaxDecimals);
    if (count > 0) decimals = static_cast<int64_t>(WordDigitsValue(word, count));
    next += digits;
  } else {
    const uint8_t* const first = next;
    decimals =
        static_cast<int64_t>(ParseDigits(next, first + std::min<ptrdiff_t>(end - first, kMaxDecimals)));
    count = static_cast<size_t>(next - first);
  }
  return static_cast<int32_t>(decimals * kDecimalUnit[count] >> Fixed16_16::kFractionBits);
}

/// The value of each hexadecimal digit, and 16 for any other byte.
inline constexpr std::array<uint8_t, 256> kHexDigitValues = [] {
  std::array<uint8_t, 256> values{};
  for (size_t byte = 0; byte < values.size(); ++byte) values[byte] = 16;
  for (uint8_t digit = 0; digit < 16; ++digit) {
    values["0123456789ABCDEF"[digit]] = digit;
    values["0123456789abcdef"[digit]] = digit;
  }
  return values;
}();

/// Decodes pairs of digits up to the first pair that is not one, or the last whole pair, and returns the end
/// of the output. `next` stops at that pair.
inline uint8_t* DecodeHexPairs(const uint8_t*& next, const uint8_t* end, uint8_t* out) {
  for (; end - next >= 2; next += 2) {
    const uint8_t high = kHexDigitValues[next[0]];
    const uint8_t low = kHexDigitValues[next[1]];
    if ((high | low) >= 16) break;
    *out++ = static_cast<uint8_t>(high << 4 | low);
  }
  return out;
}

}  // namespace detail

/// Decodes a hexadecimal string written the usual way, as pairs of digits that a ">" follows at once, from
/// the text after its "<", and returns how many bytes it has; nothing for any other string, or one longer
/// than `output`.
[[gnu::always_inline]] inline std::optional<size_t> DecodePairedHexString(ByteSpan text,
                                                                          std::span<uint8_t> output) {
  const uint8_t* next = text.data();
  // Room for the pairs that fit and the ">".
  const uint8_t* const end = next + std::min(text.size(), 2 * output.size() + 1);
  const size_t length = static_cast<size_t>(detail::DecodeHexPairs(next, end, output.data()) - output.data());
  if (next == end || *next != '>') return std::nullopt;
  return length;
}

/// The token at the start of `text` as a number, which is 0 when it has no digits.
[[gnu::always_inline]] inline ParsedNumber ParseNumber(ByteSpan text) {
  const uint8_t* next = text.data();
  const uint8_t* const end = next + text.size();
  const bool negative = next != end && *next == '-';
  if (negative || (next != end && *next == '+')) ++next;

  const uint8_t* const digits = next;
  const auto whole = static_cast<int64_t>(detail::ParseDigits(next, end));
  Value value;
  if (!detail::FitsSigned32(digits, next, whole)) [[unlikely]] {
    value = Value::MakeLargeInteger(negative);
  } else if (next != end && *next == '.') {
    const int32_t fraction = detail::ParseFraction(++next, end);
    const WideFixed real = WideFixed::FromRaw(whole * WideFixed::kOneRaw + fraction);
    value = Value::MakeReal(negative ? -real : real);
  } else {
    value = Value::MakeInteger(static_cast<int32_t>(negative ? -whole : whole));
  }
  while (next != end && !IsInClass(*next, kEndsToken)) ++next;
  return {value, static_cast<size_t>(next - text.data())};
}

}  // namespace qv::pdf::store
