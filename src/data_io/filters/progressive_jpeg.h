// The coefficients of a progressive JPEG, a row of MCUs at a time, without holding those of the whole image.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data_io/filters/filter_input.h"
#include "data_io/yield_pacer.h"
#include "runtime/memory_buffer.h"
#include "runtime/owned.h"
#include "runtime/vector.h"

namespace qv::data_io {

/// The quantised coefficients of a block, in zig-zag order, as the data holds them.
using CoefficientBlock = std::array<int16_t, 64>;

/// A progressive, Huffman-coded JPEG, decoded a row of MCUs at a time.
///
/// Every scan adds to the coefficients of every block, so a block is complete only when the last scan has
/// passed it; a decoder that reads the scans one after the other must hold all the image's coefficients (36
/// MB for a photograph of 4,000 x 3,000). This one reads them side by side instead: a reader for each scan
/// stands in the data where that scan reaches the next row of MCUs, and a row is complete once every reader
/// has passed over it. It holds one row of MCUs, and a block of the data and a few bytes of state for each
/// scan.
///
/// Opening reads the markers until every component has met its first scan, which tells the image's size,
/// sampling and quantisers; the first row reads the rest, to find where each scan begins. Readers go on with
/// the data through forks of the source (`DataBlockStream::Fork`); a source that cannot fork is held in
/// memory. Data that ends early or fails to decode leaves the rest of its scan out, as if it had been cut
/// there. Raises `Malformed` for markers that make no sense, and `OutOfMemory`.
class ProgressiveJpeg {
 public:
  struct Component {
    uint8_t id;
    uint8_t h;            ///< Blocks across an MCU.
    uint8_t v;            ///< Blocks down an MCU.
    int32_t blocks_wide;  ///< That the scans of the component alone cover.
    int32_t blocks_high;
    std::array<uint16_t, 64> quantizer;  ///< In zig-zag order, as the scan that first used it found it.
  };

  explicit ProgressiveJpeg(const StreamRef& source);
  ~ProgressiveJpeg();
  ProgressiveJpeg(const ProgressiveJpeg&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  std::span<const Component> Components() const { return {components_.data(), component_count_}; }
  int32_t McusWide() const { return mcus_wide_; }
  int32_t McusHigh() const { return mcus_high_; }
  /// Whether an MCU is one block of a single component, and a row of MCUs one row of blocks.
  bool IsSingleComponent() const { return component_count_ == 1; }

  /// The APP0 and APP14 segments, whole, which tell how the components are to be read as colours.
  ByteSpan ColorMarkers() const { return color_markers_.Span(); }

  /// Reads only the scans of the DC coefficients of a component, for one that is to be decoded at a pixel a
  /// block. Before the first row.
  void KeepDCOnly(int32_t component) { dc_only_[component] = true; }

  /// Decodes the next row of MCUs, of which there are `McusHigh`. May yield.
  void DecodeRow();

  /// A block of the row last decoded: `row` of the component's `v`, `column` of `McusWide` x its `h` (or of
  /// `blocks_wide` for a single component).
  const CoefficientBlock& Block(size_t component, int32_t row, int32_t column) const {
    return row_[row_starts_[component] + static_cast<size_t>(row) * row_widths_[component] + column];
  }

  size_t MemorySize() const;

 private:
  struct HuffmanTable;
  class Scan;
  class MarkerReader;

  /// One scan as its header describes it.
  struct ScanHeader {
    int32_t count = 0;  ///< Of components.
    std::array<uint8_t, 4> components{};
    std::array<int32_t, 4> dc_tables{-1, -1, -1, -1};  ///< Indices into `tables_` of those in force.
    std::array<int32_t, 4> ac_tables{-1, -1, -1, -1};
    int32_t ss = 0;  ///< The first and last zig-zag positions of the band of frequencies.
    int32_t se = 0;
    int32_t ah = 0;  ///< The bit at which a scan before stopped, 0 for the band's first.
    int32_t al = 0;  ///< The bit at which this scan stops.
    int32_t restart_interval = 0;
    int64_t data_offset = 0;
  };

  CoefficientBlock& MutableBlock(size_t component, int32_t row, int32_t column) {
    return row_[row_starts_[component] + static_cast<size_t>(row) * row_widths_[component] + column];
  }

  /// Reads on to the end of the image, or only until every component has met its first scan.
  void ReadMarkers(bool until_every_quantizer);
  void ReadFrame(ByteSpan segment);
  void ReadHuffmanTables(ByteSpan segment);
  void ReadQuantizers(ByteSpan segment);
  void ReadScan(ByteSpan segment, int64_t data_offset);
  void PrepareRows();

  AppContext& ctx_;
  StreamRef source_;
  /// The source's bytes, where it cannot fork.
  MemoryBuffer<uint8_t> held_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  size_t component_count_ = 0;
  std::array<Component, 4> components_{};
  std::array<uint8_t, 4> quantizer_slots_{};
  std::array<bool, 4> quantizer_latched_{};
  int32_t h_max_ = 1;
  int32_t v_max_ = 1;
  int32_t mcus_wide_ = 0;
  int32_t mcus_high_ = 0;
  int32_t restart_interval_ = 0;
  std::array<std::array<uint16_t, 64>, 4> quantizers_{};
  /// By class (DC, AC) and slot, an index into `tables_`, or -1.
  std::array<std::array<int32_t, 4>, 2> table_slots_;
  Vector<Owned<HuffmanTable>> tables_;
  /// Where the markers are read, until all have been.
  Owned<MarkerReader> markers_;
  int next_marker_ = -1;
  Vector<ScanHeader> scan_headers_;
  Vector<Owned<Scan>> scans_;
  MemoryBuffer<uint8_t> color_markers_;
  /// The row of MCUs, a component after the other, each `v` rows of blocks.
  MemoryBuffer<CoefficientBlock> row_;
  std::array<size_t, 4> row_starts_{};
  std::array<size_t, 4> row_widths_{};
  int32_t next_row_ = 0;
  std::array<bool, 4> dc_only_{};
  YieldPacer pacer_{16};
};

}  // namespace qv::data_io
