/*
 * Turns pairs of hex digits into bytes: Decode asks NextDigit for two digits a byte until the
 * output is full or the stream has finished.
 */
#include "data_io/filters/ascii_hex_stream.h"

namespace qv::data_io {
namespace {

bool IsSkipped(int character) {
  return character == ' ' || character == '\n' || character == '\r' || character == '\t' ||
         character == '\f' || character == '\0';
}

}  // namespace

/// Finishes the stream when there is no digit left.
std::optional<int> AsciiHexDataBlockStream::NextDigit() {
  int character;
  do {
    character = Input().NextByte();
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  } while (IsSkipped(character));
  Finish();
  return std::nullopt;
}

size_t AsciiHexDataBlockStream::Decode(std::span<uint8_t> output) {
  size_t written = 0;
  while (written < output.size() && !AtEnd()) {
    if (const std::optional<int> high = NextDigit()) {
      // A digit without a partner counts as the high half, so "4A7" gives 0x4A and 0x70. The
      // missing digit has already finished the stream, which ends the loop.
      output[written++] = static_cast<uint8_t>(*high << 4 | NextDigit().value_or(0));
    }
  }
  return written;
}

}  // namespace qv::data_io
