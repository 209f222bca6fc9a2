#include "pdf/store/literals.h"

namespace qv::pdf::store {
namespace {

constexpr bool IsHexDigit(uint8_t byte) { return !IsInClass(byte, kEndsHexString | kWhiteSpace); }
constexpr bool IsOctalDigit(uint8_t byte) { return byte >= '0' && byte <= '7'; }

/// The low bits of the letters count from 1 in either case, and only letters have bit 6.
constexpr uint8_t HexDigitValue(uint8_t digit) { return (digit & 0xF) + 9 * (digit >> 6); }

/// Reads the bytes between the parentheses of a literal string.
class LiteralStringReader {
 public:
  static constexpr int kEnd = -1;

  explicit LiteralStringReader(ByteSpan written) : next_(written.begin()), end_(written.end()) {}

  /// The next byte of the string's value, or `kEnd`.
  int ReadLiteralStringChar() {
    while (next_ != end_) {
      if (SkipLineEnd()) return '\n';
      if (*next_ != '\\') return *next_++;
      if (++next_ != end_ && !SkipLineEnd()) return ReadEscape();
    }
    return kEnd;
  }

 private:
  bool SkipLineEnd() {
    if (!IsInClass(*next_, kEndOfLine)) return false;
    if (*next_++ == '\r' && next_ != end_ && *next_ == '\n') ++next_;
    return true;
  }

  uint8_t ReadEscape() {
    if (IsOctalDigit(*next_)) return ReadOctal();
    switch (const uint8_t escaped = *next_++) {
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'b': return '\b';
      case 'f': return '\f';
      default: return escaped;
    }
  }

  uint8_t ReadOctal() {
    constexpr int kMaxDigits = 3;
    uint8_t value = 0;
    for (int i = 0; i < kMaxDigits && next_ != end_ && IsOctalDigit(*next_); ++i) {
      value = value << 3 | (*next_++ - '0');
    }
    return value;
  }

  ByteSpan::iterator next_;
  ByteSpan::iterator end_;
};

}  // namespace

std::span<uint8_t> DecodeName(ByteSpan written, std::span<uint8_t> output) {
  const uint8_t* next = written.data();
  const uint8_t* const end = next + written.size();
  uint8_t* out = output.data();
  while (next != end) {
    uint8_t byte = *next++;
    if (byte == '#') {
      const uint8_t* const limit = next + std::min<ptrdiff_t>(end - next, 2);
      for (byte = 0; next != limit && IsHexDigit(*next); ++next) byte = byte << 4 | HexDigitValue(*next);
    }
    *out++ = byte;
  }
  return output.first(static_cast<size_t>(out - output.data()));
}

std::span<uint8_t> DecodeLiteralString(ByteSpan written, std::span<uint8_t> output) {
  LiteralStringReader reader(written);
  size_t length = 0;
  for (int byte; (byte = reader.ReadLiteralStringChar()) != LiteralStringReader::kEnd;)
    output[length++] = byte;
  return output.first(length);
}

std::span<uint8_t> DecodeHexString(ByteSpan written, std::span<uint8_t> output) {
  const uint8_t* next = written.data();
  const uint8_t* const end = next + written.size();
  uint8_t* out = output.data();
  // Most strings are written as pairs of digits without spaces, and are taken a pair at a time.
  out = detail::DecodeHexPairs(next, end, out);
  int high = -1;
  for (; next != end; ++next) {
    if (!IsHexDigit(*next)) continue;
    if (high < 0) {
      high = HexDigitValue(*next) << 4;
    } else {
      *out++ = static_cast<uint8_t>(std::exchange(high, -1) | HexDigitValue(*next));
    }
  }
  if (high >= 0) *out++ = static_cast<uint8_t>(high);
  return output.first(static_cast<size_t>(out - output.data()));
}

}  // namespace qv::pdf::store
