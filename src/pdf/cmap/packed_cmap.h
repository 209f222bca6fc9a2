#pragma once

#include "data_io/data_block_stream.h"

namespace qv::pdf::cmap {

/// Turns a packed CMap back into text. Packed data that ends before its end command raises `Malformed`.
///
/// The data is a stream of bits, a sequence of commands of two bits each:
///
///     0                                     the end
///     1  length:8  bytes                    literal text
///     2  number:6                           one of the words that CMaps are made of
///     3  hex:1  range:1  count:8  entries   the mappings of a block
///
/// An entry gives its code, its destination and the length of its range as differences from the entry
/// before, in fields whose widths it may first change. resources/cmaps/packer.py writes the format.
class CMapDecompressedDataBlockStream final : public data_io::DataBlockStream {
 public:
  /// The data outlives the stream.
  CMapDecompressedDataBlockStream(AppContext& ctx, data_io::ByteSpan packed);

  data_io::BlockHandle NextBlock() override;
  /// Raises `Unsupported`.
  void Reset() override;
  bool AtEnd() override { return at_end_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  class TextWriter;

  /// Takes bit fields from the packed data, most significant bit first, eight bytes at a time.
  class Bits {
   public:
    Bits(AppContext& ctx, data_io::ByteSpan packed) : ctx_(ctx), next_(packed.begin()), end_(packed.end()) {}

    /// The next `count` bits, up to 32. Raises `Malformed` when the data ends first.
    uint32_t Read(uint32_t count) {
      if (count > held_) Refill(count);
      // Two shifts, so that a count of 0 reads nothing.
      const uint32_t value = static_cast<uint32_t>(bits_ >> 1 >> (63 - count));
      bits_ <<= count;
      held_ -= count;
      return value;
    }

   private:
    void Refill(uint32_t count);

    AppContext& ctx_;
    data_io::ByteSpan::iterator next_;
    data_io::ByteSpan::iterator end_;
    uint64_t bits_ = 0;  ///< The bits not yet read, from the top.
    uint32_t held_ = 0;
  };

  /// What one entry of a block hands on to the next.
  struct BlockState {
    bool hex = false;
    bool ranges = false;
    uint32_t entries_left = 0;
    uint32_t code = 0;
    uint32_t code_length = 0;
    uint32_t destination = 0;
    uint32_t destination_length = 0;  ///< Up to four bytes are a number, more are spelled out.
    uint32_t code_width = 0;
    uint32_t destination_width = 0;
    uint32_t range_width = 0;
  };

  void ReadCommand(TextWriter& text);
  void ReadEntry(TextWriter& text);
  void ReadParameterChanges();

  Bits bits_;
  BlockState block_;
  bool at_end_ = false;
};

}  // namespace qv::pdf::cmap
