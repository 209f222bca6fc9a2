/*
 * Converts text between UTF-8 and UTF-16 so that bytes which are not valid UTF-8 survive the round
 * trip. One direction decodes a character at a time and escapes what it cannot decode as a lone
 * low surrogate; the other joins surrogate pairs first, then turns escapes back into bytes. This
 * works because the decoder refuses encoded surrogates, so a lone one in its output can only be an
 * escape.
 */
#include "platform/system/utf.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace platform {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= kHighSurrogates && c < kSurrogatesEnd; }
bool IsHighSurrogate(char32_t c) { return c >= kHighSurrogates && c < kLowSurrogates; }
bool IsLowSurrogate(char32_t c) { return c >= kLowSurrogates && c < kSurrogatesEnd; }
// Only 0x80 to 0xFF occur as stray bytes, since a lower byte decodes as itself.
bool IsEscapedByte(char32_t c) { return c >= kLowSurrogates + 0x80 && c <= kLowSurrogates + 0xFF; }

size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < kSupplementary ? 3 : 4; }

/// The character that the text starts with, if it is well formed.
std::optional<char32_t> DecodeFirst(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text.front());
  // The leading one bits give the length: 0xE2 is 11100010, so three bytes. A count of one marks a
  // continuation byte, which cannot start a character.
  const auto length = static_cast<size_t>(std::countl_one(lead));
  if (length == 0) return lead;
  if (length == 1 || length > 4 || length > text.size()) return std::nullopt;
  char32_t c = lead & (0x7F >> length);
  for (char byte : text.substr(1, length - 1)) {
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (byte & 0x3F);
  }
  // Comparing lengths refuses overlong forms: C0 80 decodes to 0, which needs one byte and not
  // two.
  if (Utf8Length(c) != length || c > kLastCodePoint || IsSurrogate(c)) return std::nullopt;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  const size_t length = Utf8Length(c);
  // The cast to char keeps the low byte alone: for two bytes, 0xFF00 >> 2 is 0x3FC0, which leaves
  // the mark 0xC0.
  const char32_t lead_bits = length == 1 ? 0 : 0xFF00 >> length;
  out += static_cast<char>(lead_bits | c >> 6 * (length - 1));
  for (size_t i = length - 1; i-- > 0;) out += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  while (!text.empty()) {
    const std::optional<char32_t> c = DecodeFirst(text);
    if (!c) {
      out += static_cast<char16_t>(kLowSurrogates + static_cast<uint8_t>(text.front()));
    } else if (*c < kSupplementary) {
      out += static_cast<char16_t>(*c);
    } else {
      // U+1F600 becomes 0xD83D 0xDE00. The low half needs no subtraction, as 0x10000 has no bits
      // in the lowest ten.
      out += static_cast<char16_t>(kHighSurrogates + ((*c - kSupplementary) >> 10));
      out += static_cast<char16_t>(kLowSurrogates + (*c & 0x3FF));
    }
    // After a failure only one byte is skipped, so a good character right behind a stray byte is
    // still found.
    text.remove_prefix(c ? Utf8Length(*c) : 1);
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // Pairs must be tested before escapes, because the low half of a pair may lie in the escape
    // range too.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, kSupplementary + ((c - kHighSurrogates) << 10) + (text[++i] - kLowSurrogates));
    } else if (IsEscapedByte(c)) {
      out += static_cast<char>(c - kLowSurrogates);
    } else {
      AppendUtf8(out, IsSurrogate(c) ? kReplacement : c);
    }
  }
  return out;
}

}  // namespace platform
