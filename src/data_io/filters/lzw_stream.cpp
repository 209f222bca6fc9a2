/*
 * Expands LZW codes into bytes, rebuilding the table of strings on the way. Decode takes a code
 * from ReadCode, has WriteString unpack it, then has GrowTable open an entry whose last byte the
 * next string settles. A code whose string does not fit waits for the next call.
 */
#include "data_io/filters/lzw_stream.h"

#include <utility>

namespace qv::data_io {

LzwDataBlockStream::LzwDataBlockStream(const StreamRef& source, bool early_change)
    : FilteredDataBlockStream(source), early_change_(early_change) {
  static_assert(kCodeCount - kEndCode <= kMinRoom, "the longest string has to fit in one block");
  for (uint32_t byte = 0; byte < kClearCode; ++byte) table_[byte] = {0, 1, byte};
}

void LzwDataBlockStream::ResetDecoder() {
  // Stale bits may stay in bits_, since ReadCode masks off whatever lies above the bits it counts.
  bit_count_ = 0;
  pending_code_.reset();
  ClearTable();
}

void LzwDataBlockStream::ClearTable() {
  code_width_ = kMinCodeWidth;
  code_limit_ = kFirstFreeCode;
  last_entry_open_ = false;
}

uint32_t LzwDataBlockStream::ReadCode() {
  if (pending_code_) return *std::exchange(pending_code_, std::nullopt);
  while (bit_count_ < code_width_) {
    const int byte = Input().NextByte();
    if (byte == FilterInput::kEnd) return kEndCode;
    bits_ = bits_ << 8 | byte;
    bit_count_ += 8;
  }
  bit_count_ -= code_width_;
  return bits_ >> bit_count_ & ((1u << code_width_) - 1);
}

void LzwDataBlockStream::WriteString(uint32_t code, std::span<uint8_t> string) const {
  // Prefixes lead from the last byte to the first, so the string is filled backwards.
  for (size_t index = string.size(); index-- > 0;) {
    const Entry entry = table_[code];
    string[index] = entry.last_byte;
    code = entry.prefix;
  }
}

void LzwDataBlockStream::GrowTable(uint32_t code, uint8_t first_byte) {
  if (last_entry_open_) table_[code_limit_ - 1].last_byte = first_byte;
  // Once all 4096 codes are taken, the table stays as it is until a clear code.
  last_entry_open_ = code_limit_ < kCodeCount;
  if (!last_entry_open_) return;

  // Should the next code be this very entry, its last byte is its own first one.
  table_[code_limit_] = {code, table_[code].length + 1u, first_byte};
  // With early change, opening entry 511 already moves to 10 bits; without it, entry 512 does.
  if (code_limit_ + early_change_ == 1u << code_width_ && code_width_ < kMaxCodeWidth) ++code_width_;
  ++code_limit_;
}

size_t LzwDataBlockStream::Decode(std::span<uint8_t> output) {
  size_t written = 0;
  while (written < output.size()) {
    const uint32_t code = ReadCode();
    if (code == kClearCode) {
      ClearTable();
      continue;
    }
    if (code == kEndCode || code >= code_limit_) {
      Finish();
      break;
    }
    const size_t length = table_[code].length;
    if (length > output.size() - written) {
      pending_code_ = code;
      break;
    }
    WriteString(code, output.subspan(written, length));
    GrowTable(code, output[written]);
    written += length;
  }
  return written;
}

}  // namespace qv::data_io
