/*
 * Keeps the unread bits at the top of a 64-bit word and tops it up with whole bytes.
 */
#include "data_io/fax/bit_reader.h"

namespace qv::data_io::fax {

void BitReader::Reset() {
  bits_ = 0;
  count_ = 0;
  input_ended_ = false;
}

void BitReader::Refill() {
  if (!input_.Fill()) {
    input_ended_ = true;
    // Counts zeros that were not read, which is how the input appears to go on.
    count_ += kBufferBits / 2;
    return;
  }
  uint64_t bits = bits_;
  uint32_t count = count_;
  for (const uint64_t byte : input_.TakeUpTo((kBufferBits - count) / 8)) {
    count += 8;
    bits |= byte << (kBufferBits - count);
  }
  bits_ = bits;
  count_ = count;
}

bool BitReader::ReadBit() {
  if (count_ == 0) Refill();
  const bool bit = bits_ >> (kBufferBits - 1);
  Skip(1);
  return bit;
}

// Stops at the end of the input too, since the zeros supplied there match.
void BitReader::FindEOL() {
  while (!ZeroBitsAhead()) Skip(1);
}

bool BitReader::SkipEOL() {
  while (!ReadBit()) {
    if (input_ended_ && bits_ == 0) return false;
  }
  return true;
}

}  // namespace qv::data_io::fax
