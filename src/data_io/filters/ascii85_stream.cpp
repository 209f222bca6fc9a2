#include "data_io/filters/ascii85_stream.h"

#include "runtime/errors.h"

namespace qv::data_io {
namespace {

constexpr int kFirstDigit = '!';
constexpr int kLastDigit = 'u';
constexpr int kBase = kLastDigit - kFirstDigit + 1;
constexpr size_t kGroupDigits = 5;
constexpr size_t kGroupBytes = 4;

bool IsSkipped(int character) { return character == ' ' || (character >= '\b' && character <= '\r'); }

}  // namespace

/// Returns the number of bytes written, which is short for the last group only.
size_t AS85DataBlockStream::DecodeGroup(uint8_t* output) {
  uint64_t value = 0;
  size_t digits = 0;
  while (digits < kGroupDigits) {
    const int character = Input().NextByte();
    if (character >= kFirstDigit && character <= kLastDigit) {
      value = value * kBase + (character - kFirstDigit);
      ++digits;
    } else if (character == 'z') {
      Require(Context(), digits == 0);
      digits = kGroupDigits;
    } else if (!IsSkipped(character)) {
      // The marker is "~>". Its second half has to leave the source too, even if it starts another block.
      Input().Fill();
      break;
    }
  }
  if (digits < 2) return 0;

  for (size_t padded = digits; padded < kGroupDigits; ++padded) value = value * kBase + (kBase - 1);
  Require(Context(), value <= UINT32_MAX);
  for (size_t i = 0; i < kGroupBytes; ++i)
    output[i] = static_cast<uint8_t>(value >> 8 * (kGroupBytes - 1 - i));
  return digits - 1;
}

size_t AS85DataBlockStream::Decode(std::span<uint8_t> output) {
  size_t written = 0;
  while (output.size() - written >= kGroupBytes) {
    const size_t count = DecodeGroup(&output[written]);
    written += count;
    if (count < kGroupBytes) {
      Finish();
      break;
    }
  }
  return written;
}

}  // namespace qv::data_io
