/*
 * Expands runs into the output until the next one does not fit, the end code comes or the input
 * runs out.
 */
#include "data_io/filters/run_length_stream.h"

namespace qv::data_io {
namespace {

// Length bytes below this one start a literal, those above it a repeat.
constexpr uint8_t kEndOfData = 128;
constexpr size_t kRepeatBase = 257;

}  // namespace

size_t RunLengthDataBlockStream::Decode(std::span<uint8_t> output) {
  size_t written = 0;
  while (Input().Fill()) {
    const uint8_t code = Input().Available()[0];
    if (code == kEndOfData) break;
    const bool is_literal = code < kEndOfData;
    // Code 2 means three literal bytes; code 254 means 257 - 254 = 3 copies of the next byte.
    const size_t length = is_literal ? code + 1 : kRepeatBase - code;
    // The code byte has not been consumed yet, so the next call meets this run again, whole.
    if (length > output.size() - written) return written;

    Input().Advance(1);
    const std::span<uint8_t> run = output.subspan(written, length);
    if (is_literal) {
      written += Input().CopyTo(run);
    } else if (const int byte = Input().NextByte(); byte != FilterInput::kEnd) {
      std::ranges::fill(run, static_cast<uint8_t>(byte));
      written += length;
    }
  }
  Finish();
  return written;
}

}  // namespace qv::data_io
