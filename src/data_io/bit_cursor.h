#pragma once

#include <algorithm>
#include <cstdint>

#include "data_io/buffered_stream.h"

namespace qv::data_io {

/// Reads bit fields from a buffered stream, most significant bit first. A byte is consumed when its last bit
/// is taken.
class BitCursor {
 public:
  explicit BitCursor(BufferedStream& stream) : stream_(stream) {}

  /// The next `count` bits, of which only the last 32 survive. Raises `Malformed` when the data ends first.
  uint32_t ReadBits(uint32_t count) {
    uint32_t value = 0;
    while (count > 0) {
      const uint32_t byte = stream_.ReadExact(1)[0];
      const uint32_t taken = std::min(count, 8 - used_bits_);
      value = value << taken | (byte << used_bits_ & 0xFF) >> (8 - taken);
      count -= taken;
      used_bits_ += taken;
      if (used_bits_ == 8) AlignToByte();
    }
    return value;
  }

  /// Drops the rest of a partly read byte.
  void AlignToByte() {
    if (used_bits_ > 0) stream_.Advance(1);
    used_bits_ = 0;
  }

 private:
  BufferedStream& stream_;
  uint32_t used_bits_ = 0;
};

}  // namespace qv::data_io
