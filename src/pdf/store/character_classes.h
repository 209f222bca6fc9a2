#pragma once

#include <string_view>

#include "data_io/buffered_stream.h"

namespace qv::pdf::store {

// The classes of `kCharacterClasses`, as masks for a buffered stream's scanning functions.
inline constexpr uint8_t kWhiteSpace = 1 << 0;
inline constexpr uint8_t kDelimiter = 1 << 1;
inline constexpr uint8_t kEndOfLine = 1 << 2;
inline constexpr uint8_t kStringSpecial = 1 << 3;
inline constexpr uint8_t kEndsHexString = 1 << 4;  ///< Neither a hexadecimal digit nor white space.
inline constexpr uint8_t kNameEscape = 1 << 5;     ///< The "#" before two hexadecimal digits in a name.
inline constexpr uint8_t kEndsToken = kWhiteSpace | kDelimiter;

inline constexpr data_io::CharClassTable kCharacterClasses = [] {
  using namespace std::string_view_literals;
  data_io::CharClassTable classes{};
  const auto toggle = [&](std::string_view members, uint8_t mask) {
    for (const char member : members) classes[member] ^= mask;
  };
  classes.fill(kEndsHexString);
  toggle("\0\t\n\f\r "sv, kWhiteSpace | kEndsHexString);
  toggle("0123456789ABCDEFabcdef", kEndsHexString);
  toggle("%()/<>[]{}", kDelimiter);
  toggle("\r\n", kEndOfLine);
  toggle("()\\", kStringSpecial);
  toggle("#", kNameEscape);
  return classes;
}();

constexpr bool IsInClass(uint8_t byte, uint8_t mask) { return kCharacterClasses[byte] & mask; }

}  // namespace qv::pdf::store
