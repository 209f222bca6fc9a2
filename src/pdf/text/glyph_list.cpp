/*
 * Maps glyph names to 16-bit characters by three routes. A binary search of the glyph list comes
 * first; `NameCharacter` tries the hexadecimal spelling of a name only when that search gives 0.
 * `NumberedNameCharacter` consults neither: it weighs the number in the name against the glyph's
 * code and the character that the caller already has for that code. Predefined encodings are
 * answered by whole tables instead. Everything here reads constant data and keeps no state, so
 * calls may come in any order.
 */
#include "pdf/text/glyph_list.h"

#include <algorithm>
#include <optional>

#include "runtime/search.h"

namespace qv::pdf::text {
namespace {

/// Most small capitals and old-style figures read as the plain characters of their codes, so that a search
/// finds them.
constexpr resources::CodeCharacters kMacExpertCharacters = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0020, 0x0021, 0x0022, 0xF7A2, 0x0024, 0x0025, 0x0026,
    0x00B4, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x0000, 0x003D, 0x0000, 0x003F, 0x0000,
    0x0000, 0x0000, 0x0000, 0xF7F0, 0x0000, 0x0046, 0x00BC, 0x00BD, 0x00BE, 0x215B, 0x215C, 0x215D, 0x215E,
    0x2153, 0x2154, 0x0050, 0x0051, 0x0000, 0x0000, 0x0000, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0xF6E5, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x0000, 0x0000, 0xF6E9,
    0xF6E0, 0x0000, 0x0000, 0x0000, 0x0000, 0xF7E1, 0xF7E0, 0xF7E2, 0xF7E4, 0xF7E3, 0xF7E5, 0xF7E7, 0xF7E9,
    0xF7E8, 0xF7EA, 0xF7EB, 0xF7ED, 0xF7EC, 0xF7EE, 0xF7EF, 0xF7F1, 0xF7F3, 0xF7F2, 0xF7F4, 0xF7F6, 0xF7F5,
    0xF7FA, 0xF7F9, 0xF7FB, 0xF7FC, 0x0000, 0x2078, 0x2084, 0x2083, 0x2086, 0x2088, 0x2087, 0xF6FD, 0x0000,
    0xF6DF, 0x2082, 0x00AB, 0xF7A8, 0x203A, 0xF6F5, 0xF6F0, 0x2085, 0x2013, 0xF6E1, 0xF6E7, 0xF7FD, 0x0000,
    0xF6E3, 0x0000, 0x0000, 0xF7FE, 0x201D, 0x2089, 0x2080, 0xF6FF, 0xF7E6, 0xF7F8, 0xF7BF, 0x2081, 0xF6F9,
    0x0000, 0x0000, 0x0000, 0x02D8, 0x02D9, 0x0000, 0xF7B8, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xF6FA,
    0x2012, 0xF6E6, 0x0000, 0x0000, 0x0000, 0x0000, 0xF7A1, 0x0000, 0xF7FF, 0x0000, 0x00B9, 0x00B2, 0x00B3,
    0x2074, 0x2075, 0x2076, 0x2077, 0x2079, 0x2070, 0x0000, 0xF6EC, 0xF6F1, 0xF6F3, 0x0000, 0x0000, 0xF6ED,
    0xF6F2, 0xF6EB, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xF6EE, 0xF6FB, 0xF6F4, 0xF7AF, 0xF6EA, 0x207F,
    0xF6EF, 0xF6E2, 0xF6E8, 0xF6F7, 0xF6FC, 0x0000, 0x0000, 0x0000, 0x0000};

// The key by which the binary search orders records. The length bounds the name, so no terminator
// is needed.
std::string_view NameOf(const resources::GlyphListRecord& record) {
  return {resources::kGlyphListNames + record.offset, record.length};
}

/// The number that the digits spell; none when one of them is not a hexadecimal digit.
std::optional<uint32_t> HexNumber(std::string_view digits) {
  uint32_t number = 0;
  for (const char digit : digits) {
    const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                      : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                      : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                                                     : -1;
    // One bad digit rejects the whole name; there is no partial number.
    if (value < 0) return std::nullopt;
    // Nothing checks for overflow. The callers pass at most six digits, so the number stays within
    // 0xFFFFFF.
    number = number * 16 + value;
  }
  return number;
}

/// The character that a name spells by its number.
uint32_t SpelledCharacter(std::string_view name) {
  // "uni" takes exactly four digits and "u" four to six: "uni0041" and "u0041" both give 0x41. An
  // ordinary word such as "union" gets as far as `HexNumber` and fails there on its "n".
  std::optional<uint32_t> number;
  if (name.size() == 7 && name.starts_with("uni"))
    number = HexNumber(name.substr(3));
  else if (name.size() >= 5 && name.size() <= 7 && name.starts_with('u'))
    number = HexNumber(name.substr(1));
  return number.value_or(0);
}

std::optional<uint32_t> DecimalNumber(std::string_view digits) {
  uint32_t number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  return number;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// Neither a control character nor a surrogate.
bool IsPrintable(uint32_t c) {
  // The gap from 0x7F to 0x9F holds delete and the upper control characters. The bound of 0xFFFF
  // lets callers narrow the result to 16 bits without loss.
  return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF));
}

constexpr uint16_t kTexLigatures[] = {0xFB00, 0xFB01, 0xFB02, 0xFB03, 0xFB04};
constexpr uint8_t kFirstTexLigatureCode = 11;

}  // namespace

uint16_t NumberedNameCharacter(std::string_view name, uint8_t code, uint16_t by_code) {
  constexpr size_t kMostLetters = 3;
  constexpr size_t kMostDigits = 5;
  const size_t letters = std::ranges::find_if_not(name, IsAsciiLetter) - name.begin();
  const std::string_view digits = name.substr(letters);
  // A name of letters alone leaves `digits` empty and ends here. Five decimal digits reach at most
  // 99999, which cannot overflow.
  if (letters == 0 || letters > kMostLetters || digits.empty() || digits.size() > kMostDigits) return 0;
  // These spell a character's hexadecimal number, which is another convention and not always followed.
  if (const std::string_view prefix = name.substr(0, letters); prefix == "u" || prefix == "uni") return 0;
  const std::optional<uint32_t> decimal = DecimalNumber(digits);
  // Two digits may be read both ways: "G41" is 41 in decimal and 65 in hexadecimal, while "c0A" is
  // only hexadecimal, 10.
  const std::optional<uint32_t> hexadecimal = digits.size() == 2 ? HexNumber(digits) : std::nullopt;
  if (!decimal && !hexadecimal) return 0;

  // An empty optional equals no code, so a failed reading cannot match. At code 65 both "a65" and
  // "G41" match.
  if (decimal == code || hexadecimal == code) {
    if (by_code != 0) return by_code;
    // Reached only when the encoding gives the code no character. Code 12 takes index 1, 0xFB01.
    if (code >= kFirstTexLigatureCode && code < kFirstTexLigatureCode + std::size(kTexLigatures))
      return kTexLigatures[code - kFirstTexLigatureCode];
    return IsPrintable(code) ? code : 0;
  }
  // Decimal wins when neither reading is the code: "G41" at code 7 gives character 41, a closing
  // parenthesis. One of the two is present, since the case of neither has returned above.
  const uint32_t character = decimal ? *decimal : *hexadecimal;
  return IsPrintable(character) ? static_cast<uint16_t>(character) : 0;
}

uint16_t GlyphListCharacter(std::string_view name) {
  // The search relies on the records being sorted by name.
  const auto* record =
      BinarySearch(std::span(resources::kGlyphListRecords, resources::kGlyphListSize), name, NameOf);
  return record ? record->character : 0;
}

uint16_t NameCharacter(std::string_view name) {
  constexpr uint32_t kFirstSurrogate = 0xD800;
  constexpr uint32_t kLastSurrogate = 0xDFFF;
  constexpr uint32_t kLastOfFirstPlane = 0xFFFF;
  if (const uint16_t character = GlyphListCharacter(name)) return character;
  const uint32_t character = SpelledCharacter(name);
  // "u1F600" ends here as 0, since the result has only 16 bits.
  if (character > kLastOfFirstPlane || (character >= kFirstSurrogate && character <= kLastSurrogate))
    return 0;
  return static_cast<uint16_t>(character);
}

const resources::CodeCharacters* EncodingUnicodeTable(fonts::EncodingKind kind) {
  switch (kind) {
    case fonts::EncodingKind::MacRoman: return &resources::kMacRomanCharacters;
    case fonts::EncodingKind::MacExpert: return &kMacExpertCharacters;
    case fonts::EncodingKind::WinAnsi: return &resources::kWinAnsiCharacters;
    case fonts::EncodingKind::Other: break;
  }
  return nullptr;
}

}  // namespace qv::pdf::text
