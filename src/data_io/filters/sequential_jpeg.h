// A progressive JPEG written out again as a sequential one, as it is read.
#pragma once

#include "data_io/filters/progressive_jpeg.h"

namespace qv::data_io {

/// The sequential form of a progressive JPEG, made a row of MCUs at a time as a decoder reads it.
///
/// libjpeg decodes a progressive image only by holding all of its coefficients; it decodes a sequential one a
/// row at a time. The sequential form has the progressive one's coefficients, quantisers, sampling and colour
/// markers, so libjpeg makes the same pixels of it, at every scale; only the Huffman codes are new, and one
/// pair of tables serves every component. Raises what `ProgressiveJpeg` raises.
class SequentialJpeg {
 public:
  explicit SequentialJpeg(const StreamRef& progressive);

  /// Leaves out all but the DC coefficients of a component, which is all that shows of one decoded at a pixel
  /// a block. Before the first bytes after the header.
  void KeepDCOnly(int32_t component) { image_.KeepDCOnly(component); }

  /// The next bytes of the sequential image, valid until the next call; empty after the end. May yield.
  ByteSpan NextBytes();

  size_t MemorySize() const { return sizeof(*this) + image_.MemorySize() + chunk_.MemorySize(); }

 private:
  /// Codes for the symbols of one table, and its DHT body: the counts by length and the symbols.
  struct CodeTable {
    std::array<uint16_t, 256> codes{};
    std::array<uint8_t, 256> lengths{};
    std::array<uint8_t, 16> counts{};
    std::array<uint8_t, 256> symbols{};
    int32_t symbol_count = 0;
  };

  static CodeTable MakeCodeTable(std::span<const uint16_t> weights);

  void WriteHeader();
  void WriteMcu(int32_t mcu);
  void WriteBlock(const CoefficientBlock& block, int32_t& prediction);
  void Put(uint32_t bits, int32_t count);
  void PutByte(uint8_t byte) { chunk_[used_++] = byte; }
  void WriteEnd();

  AppContext& ctx_;
  ProgressiveJpeg image_;
  CodeTable dc_;
  CodeTable ac_;
  MemoryBuffer<uint8_t> chunk_;
  size_t used_ = 0;
  bool header_written_ = false;
  bool finished_ = false;
  int32_t row_ = 0;  ///< Of MCUs, being written.
  int32_t mcu_ = 0;  ///< The next in the row; 0 before the row has been decoded.
  uint64_t bits_ = 0;
  int32_t bit_count_ = 0;
  std::array<int32_t, 4> predictions_{};
};

}  // namespace qv::data_io
