#pragma once

#include "data_io/fax/codes.h"
#include "data_io/filters/filter_input.h"

namespace qv::data_io::fax {

/// Reads fax data, most significant bit first, with endless zeros after the end of the input.
///
/// It reads ahead freely within the held block, but fetches another only for bits that belong to a code.
class BitReader {
 public:
  explicit BitReader(FilterInput& input) : input_(input) {}

  /// Forgets the bits that were read ahead.
  void Reset();

  /// The code that comes next, not yet consumed.
  template <int kIndexBits>
  Code PeekCode(const CodeTable<kIndexBits>& table) {
    for (;;) {
      // Missing bits read as zeros, which does no harm if the code turns out to end before them.
      const Code code = table.codes[bits_ >> (kBufferBits - kIndexBits)];
      if (code.length <= count_) [[likely]] {
        return code;
      }
      Refill();
    }
  }

  /// Consumes bits that have been peeked at.
  void Skip(uint32_t count) {
    bits_ <<= count;
    count_ -= count;
  }

  bool ReadBit();

  /// Drops the rest of a partly read byte.
  void AlignToByte() { Skip(count_ % 8); }

  /// True when the zeros of an end-of-line code come next.
  bool ZeroBitsAhead() { return PeekCode(kModes).value == kEndOfLine; }

  /// Moves up to the zeros of the next end-of-line code, or to the end of the input.
  void FindEOL();

  /// Consumes zeros and the one after them; false when the input ends first.
  bool SkipEOL();

 private:
  static constexpr uint32_t kBufferBits = 64;

  /// Adds at least a byte to a buffer that is less than half full.
  void Refill();

  FilterInput& input_;
  uint64_t bits_ = 0;  ///< The unread bits, at the top, with zeros below them.
  uint32_t count_ = 0;
  bool input_ended_ = false;
};

}  // namespace qv::data_io::fax
