#include "data_io/filters/progressive_jpeg.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "data_io/yield_pacer.h"
#include "runtime/errors.h"
#include "runtime/new.h"

namespace qv::data_io {
namespace {

constexpr int kSOI = 0xD8;
constexpr int kEOI = 0xD9;
constexpr int kSOS = 0xDA;
constexpr int kDHT = 0xC4;
constexpr int kDQT = 0xDB;
constexpr int kDRI = 0xDD;
constexpr int kSOF2 = 0xC2;
constexpr int kAPP0 = 0xE0;
constexpr int kAPP14 = 0xEE;

bool IsRestart(int marker) { return marker >= 0xD0 && marker <= 0xD7; }

/// Start of frame markers, other than that of progressive Huffman coding, and other than DHT, JPG and DAC.
bool IsOtherFrame(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != kSOF2 && marker != kDHT && marker != 0xC8 &&
         marker != 0xCC;
}

int32_t DivideUp(int64_t value, int64_t divisor) {
  return static_cast<int32_t>((value + divisor - 1) / divisor);
}

/// The value of `bits` read as a coefficient of `size` bits: the lower half of the range is negative.
int32_t Extend(int32_t bits, int32_t size) {
  return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
}

/// Reads a source whole into memory.
MemoryBuffer<uint8_t> ReadWhole(AppContext& ctx, DataBlockStream& source) {
  MemoryBuffer<uint8_t> bytes(ctx);
  size_t length = 0;
  for (BlockHandle block = source.NextBlock(); !block->IsEmpty(); block = source.NextBlock()) {
    if (length + block->Length() > bytes.size())
      bytes.ResizeCopy(std::max(2 * bytes.size(), length + kBlockSize));
    std::memcpy(bytes.data() + length, block->Bytes().data(), block->Length());
    length += block->Length();
  }
  bytes.ResizeCopy(length);
  return bytes;
}

}  // namespace

/// A Huffman table, for decoding.
struct ProgressiveJpeg::HuffmanTable {
  static constexpr int kFastBits = 9;

  /// Codes of up to `kFastBits`, looked up by the next bits: their length << 8 and their symbol; 0 for
  /// longer.
  std::array<uint16_t, 1 << kFastBits> fast{};
  /// By length, the largest code, or -1 for none; and what turns a code into an index of `values`.
  std::array<int32_t, 17> max_code{};
  std::array<int32_t, 17> offset{};
  std::array<uint8_t, 256> values{};
};

/// A reader of one scan, which stands where it reaches the next row of MCUs.
class ProgressiveJpeg::Scan {
 public:
  Scan(const ScanHeader& header, std::array<const HuffmanTable*, 4> dc, std::array<const HuffmanTable*, 4> ac,
       const StreamRef& data)
      : header_(header), dc_(dc), ac_(ac), input_(data), mcus_to_restart_(header.restart_interval) {}

  bool IsDC() const { return header_.ss == 0; }

  void DecodeRow(ProgressiveJpeg& image, int32_t mcu_row) {
    if (header_.count == 1) {
      const uint8_t c = header_.components[0];
      const Component& component = image.components_[c];
      const int32_t v = image.IsSingleComponent() ? 1 : component.v;
      for (int32_t y = 0; y < v && mcu_row * v + y < component.blocks_high; ++y) {
        for (int32_t x = 0; x < component.blocks_wide; ++x) {
          if (!BeginMcu()) return;
          DecodeBlock(image.MutableBlock(c, y, x), 0);
        }
      }
      return;
    }
    for (int32_t mcu = 0; mcu < image.mcus_wide_; ++mcu) {
      if (!BeginMcu()) return;
      for (int32_t i = 0; i < header_.count; ++i) {
        const uint8_t c = header_.components[i];
        const Component& component = image.components_[c];
        for (int32_t y = 0; y < component.v; ++y) {
          for (int32_t x = 0; x < component.h; ++x)
            DecodeBlock(image.MutableBlock(c, y, mcu * component.h + x), i);
        }
      }
    }
  }

  size_t MemorySize() const { return sizeof(*this) + input_.SourceMemorySize(); }

 private:
  static constexpr int kEnd = 0x100;  ///< In place of a marker where the data ends.

  /// Whether the MCU is to be decoded: the scan has data for it.
  bool BeginMcu() {
    if (header_.restart_interval > 0) {
      if (mcus_to_restart_ == 0) Restart();
      --mcus_to_restart_;
    }
    // Bits beyond the data were read for the MCU before.
    if (count_ < padded_) stopped_ = true;
    return !stopped_;
  }

  void Restart() {
    mcus_to_restart_ = header_.restart_interval;
    acc_ = 0;
    count_ = padded_ = 0;
    while (marker_ < 0) NextDataByte();
    stopped_ = !IsRestart(marker_);
    if (!stopped_) marker_ = -1;
    eob_run_ = 0;
    dc_predictions_ = {};
  }

  /// The next byte of entropy-coded data, or -1 at a marker or the end, which is then kept in `marker_`.
  int NextDataByte() {
    const int byte = input_.NextByte();
    if (byte == 0xFF) {
      int next = input_.NextByte();
      while (next == 0xFF) next = input_.NextByte();
      if (next == 0) return 0xFF;
      marker_ = next == FilterInput::kEnd ? kEnd : next;
      return -1;
    }
    if (byte == FilterInput::kEnd) {
      marker_ = kEnd;
      return -1;
    }
    return byte;
  }

  /// Tops the bits up past 56; beyond the data they are zeros, which `padded_` counts.
  void Fill() {
    // Bytes other than 0xFF, which comes only before a stuffed zero or a marker, go in as they stand.
    const ByteSpan bytes = input_.Available();
    const auto room = static_cast<size_t>(64 - count_) / 8;
    if (marker_ < 0 && bytes.size() >= room &&
        std::find(bytes.data(), bytes.data() + room, 0xFF) == bytes.data() + room) {
      for (size_t i = 0; i < room; ++i, count_ += 8) acc_ |= uint64_t{bytes[i]} << (56 - count_);
      input_.Advance(room);
      return;
    }
    while (count_ <= 56) {
      int byte = marker_ < 0 ? NextDataByte() : -1;
      if (byte < 0) {
        byte = 0;
        padded_ += 8;
      }
      acc_ |= uint64_t{static_cast<uint8_t>(byte)} << (56 - count_);
      count_ += 8;
    }
  }

  void Consume(int32_t count) {
    acc_ <<= count;
    count_ -= count;
  }

  /// `count` bits, at most 16, as they stand.
  int32_t Bits(int32_t count) {
    if (count == 0) return 0;
    if (count_ < 32) Fill();
    const auto bits = static_cast<int32_t>(acc_ >> (64 - count));
    Consume(count);
    return bits;
  }

  bool Bit() { return Bits(1) != 0; }

  int32_t Decode(const HuffmanTable& table) {
    if (count_ < 32) Fill();
    const uint16_t entry = table.fast[acc_ >> (64 - HuffmanTable::kFastBits)];
    if (entry != 0) {
      Consume(entry >> 8);
      return entry & 0xFF;
    }
    for (int32_t length = HuffmanTable::kFastBits + 1; length <= 16; ++length) {
      const auto code = static_cast<int32_t>(acc_ >> (64 - length));
      if (code <= table.max_code[length]) {
        Consume(length);
        return table.values[code + table.offset[length]];
      }
    }
    // No code of the table: what follows is damaged.
    stopped_ = true;
    return 0;
  }

  void DecodeBlock(CoefficientBlock& block, int32_t index) {
    if (stopped_) return;
    if (header_.ss == 0) {
      if (header_.ah == 0) {
        DecodeFirstDC(block, index);
      } else if (Bit()) {
        block[0] = static_cast<int16_t>(block[0] | 1 << header_.al);
      }
    } else if (header_.ah == 0) {
      DecodeFirstAC(block);
    } else {
      RefineAC(block);
    }
  }

  void DecodeFirstDC(CoefficientBlock& block, int32_t index) {
    const int32_t size = Decode(*dc_[index]);
    if (size > 15) {
      stopped_ = true;
      return;
    }
    int32_t& prediction = dc_predictions_[index];
    prediction += size == 0 ? 0 : Extend(Bits(size), size);
    block[0] = static_cast<int16_t>(prediction * (1 << header_.al));
  }

  void DecodeFirstAC(CoefficientBlock& block) {
    if (eob_run_ > 0) {
      --eob_run_;
      return;
    }
    for (int32_t k = header_.ss; k <= header_.se; ++k) {
      const int32_t symbol = Decode(*ac_[0]);
      const int32_t run = symbol >> 4;
      const int32_t size = symbol & 15;
      if (size != 0) {
        k += run;
        if (k > 63) {
          stopped_ = true;
          return;
        }
        block[k] = static_cast<int16_t>(Extend(Bits(size), size) * (1 << header_.al));
      } else if (run == 15) {
        k += 15;
      } else {
        // The band ends here in this block and in the next `eob_run_` blocks.
        eob_run_ = (1 << run) - 1 + Bits(run);
        return;
      }
    }
  }

  /// Adds the next bit of the coefficients that are not zero, and places those that become non-zero.
  void RefineAC(CoefficientBlock& block) {
    const int32_t bit = 1 << header_.al;
    const auto refine = [&](int16_t& coefficient) {
      if (Bit() && (coefficient & bit) == 0)
        coefficient = static_cast<int16_t>(coefficient + (coefficient >= 0 ? bit : -bit));
    };
    int32_t k = header_.ss;
    if (eob_run_ == 0) {
      for (; k <= header_.se; ++k) {
        const int32_t symbol = Decode(*ac_[0]);
        int32_t run = symbol >> 4;
        int32_t value = 0;
        if ((symbol & 15) != 0) {
          value = Bit() ? bit : -bit;
        } else if (run != 15) {
          eob_run_ = (1 << run) + Bits(run);
          break;
        }
        // Passes over `run` coefficients that stay zero, refining those between them that are not.
        for (; k <= header_.se; ++k) {
          int16_t& coefficient = block[k];
          if (coefficient != 0) {
            refine(coefficient);
          } else if (--run < 0) {
            break;
          }
        }
        if (value != 0 && k <= header_.se) block[k] = static_cast<int16_t>(value);
      }
    }
    if (eob_run_ > 0) {
      for (; k <= header_.se; ++k) {
        int16_t& coefficient = block[k];
        if (coefficient != 0) refine(coefficient);
      }
      --eob_run_;
    }
  }

  ScanHeader header_;
  std::array<const HuffmanTable*, 4> dc_;
  std::array<const HuffmanTable*, 4> ac_;
  FilterInput input_;
  uint64_t acc_ = 0;      ///< The next bits, from the top.
  int32_t count_ = 0;     ///< How many of them there are.
  int32_t padded_ = 0;    ///< How many of those, at the bottom, lie beyond the data.
  int marker_ = -1;       ///< Where the data stopped, if it has.
  bool stopped_ = false;  ///< The rest of the scan, or of its restart interval, is left out.
  int32_t eob_run_ = 0;   ///< Blocks still to pass over in a band that has ended.
  std::array<int32_t, 4> dc_predictions_{};
  int32_t mcus_to_restart_;
};

/// Reads the markers and their segments, keeping count of where it stands.
class ProgressiveJpeg::MarkerReader {
 public:
  MarkerReader(AppContext& ctx, const StreamRef& source) : ctx_(ctx), input_(source), segment_(ctx) {}

  int64_t Position() const { return position_; }

  int Byte() {
    const int byte = input_.NextByte();
    if (byte != FilterInput::kEnd) ++position_;
    return byte;
  }

  /// The next marker, passing over whatever stands before it; -1 at the end.
  int NextMarker() {
    for (;;) {
      int byte = Byte();
      while (byte != 0xFF && byte != FilterInput::kEnd) byte = Byte();
      while (byte == 0xFF) byte = Byte();
      if (byte == FilterInput::kEnd) return -1;
      if (byte != 0) return byte;
    }
  }

  /// The marker that ends the entropy-coded data that follows a scan's header; -1 at the end.
  int MarkerAfterScan() {
    for (;;) {
      if (!input_.Fill()) return -1;
      const ByteSpan bytes = input_.Available();
      const void* found = std::memchr(bytes.data(), 0xFF, bytes.size());
      const size_t skip = found ? static_cast<const uint8_t*>(found) - bytes.data() + 1 : bytes.size();
      input_.Advance(skip);
      position_ += static_cast<int64_t>(skip);
      if (!found) continue;
      int next = Byte();
      while (next == 0xFF) next = Byte();
      if (next == FilterInput::kEnd) return -1;
      if (next != 0 && !IsRestart(next)) return next;
    }
  }

  /// The segment of the marker just read, without its length; empty where the data ends first.
  std::optional<ByteSpan> Segment() {
    const int high = Byte();
    const int low = Byte();
    if (low == FilterInput::kEnd) return std::nullopt;
    const int32_t length = (high << 8 | low) - 2;
    Require(ctx_, length >= 0);
    segment_.Resize(static_cast<size_t>(length));
    const size_t read = input_.CopyTo(segment_.Span());
    position_ += static_cast<int64_t>(read);
    if (read < segment_.size()) return std::nullopt;
    return ByteSpan(segment_.Span());
  }

 private:
  AppContext& ctx_;
  FilterInput input_;
  Vector<uint8_t> segment_;
  int64_t position_ = 0;
};

ProgressiveJpeg::ProgressiveJpeg(const StreamRef& source)
    : ctx_(source->Context()),
      source_(source),
      held_(ctx_),
      tables_(ctx_),
      scan_headers_(ctx_),
      scans_(ctx_),
      color_markers_(ctx_),
      row_(ctx_) {
  for (auto& slots : table_slots_) slots.fill(-1);
  source_->Reset();
  if (!source_->Fork(0)) {
    held_ = ReadWhole(ctx_, *source_);
    source_ = New<DataStoreStream>(ctx_, New<RawDataStore>(ctx_, held_.Span()));
  }
  markers_ = New<MarkerReader>(ctx_, source_->Fork(0));
  Require(ctx_, markers_->Byte() == 0xFF && markers_->Byte() == kSOI);
  next_marker_ = markers_->NextMarker();
  // The rest waits for the first row: an image that a drawing opens but does not show costs only its head.
  ReadMarkers(true);
  Require(ctx_, component_count_ > 0);
}

ProgressiveJpeg::~ProgressiveJpeg() = default;

void ProgressiveJpeg::ReadMarkers(bool until_every_quantizer) {
  MarkerReader& reader = *markers_;
  const auto every_quantizer = [&] {
    return component_count_ > 0 &&
           std::all_of(quantizer_latched_.begin(), quantizer_latched_.begin() + component_count_,
                       [](bool latched) { return latched; });
  };
  int marker = next_marker_;
  for (; marker >= 0 && marker != kEOI;) {
    if (until_every_quantizer && every_quantizer()) break;
    if (IsRestart(marker) || marker == kSOI || marker == 0x01) {
      marker = reader.NextMarker();
      continue;
    }
    const std::optional<ByteSpan> segment = reader.Segment();
    if (!segment) break;
    if (marker == kSOF2) {
      ReadFrame(*segment);
    } else if (IsOtherFrame(marker)) {
      ThrowError(ctx_, RuntimeCode::Malformed);
    } else if (marker == kDHT) {
      ReadHuffmanTables(*segment);
    } else if (marker == kDQT) {
      ReadQuantizers(*segment);
    } else if (marker == kDRI) {
      Require(ctx_, segment->size() >= 2);
      restart_interval_ = (*segment)[0] << 8 | (*segment)[1];
    } else if (marker == kAPP0 || marker == kAPP14) {
      const size_t at = color_markers_.size();
      color_markers_.ResizeCopy(at + 4 + segment->size());
      const size_t length = segment->size() + 2;
      const uint8_t head[] = {0xFF, static_cast<uint8_t>(marker), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length)};
      std::ranges::copy(head, color_markers_.data() + at);
      std::ranges::copy(*segment, color_markers_.data() + at + 4);
    }
    if (marker == kSOS) {
      ReadScan(*segment, reader.Position());
      marker = reader.MarkerAfterScan();
    } else {
      marker = reader.NextMarker();
    }
  }
  next_marker_ = marker;
}

void ProgressiveJpeg::ReadFrame(ByteSpan segment) {
  Require(ctx_, component_count_ == 0 && segment.size() >= 6);
  height_ = segment[1] << 8 | segment[2];
  width_ = segment[3] << 8 | segment[4];
  const size_t count = segment[5];
  Require(ctx_, segment[0] == 8 && height_ > 0 && width_ > 0 && count >= 1 && count <= 4 &&
                    segment.size() >= 6 + 3 * count);
  for (size_t c = 0; c < count; ++c) {
    Component& component = components_[c];
    component.id = segment[6 + 3 * c];
    component.h = count == 1 ? 1 : segment[7 + 3 * c] >> 4;
    component.v = count == 1 ? 1 : segment[7 + 3 * c] & 15;
    quantizer_slots_[c] = segment[8 + 3 * c];
    Require(ctx_, component.h >= 1 && component.h <= 4 && component.v >= 1 && component.v <= 4 &&
                      quantizer_slots_[c] < 4);
    h_max_ = std::max<int32_t>(h_max_, component.h);
    v_max_ = std::max<int32_t>(v_max_, component.v);
  }
  component_count_ = count;
  for (size_t c = 0; c < count; ++c) {
    Component& component = components_[c];
    component.blocks_wide = DivideUp(int64_t{width_} * component.h, 8 * h_max_);
    component.blocks_high = DivideUp(int64_t{height_} * component.v, 8 * v_max_);
  }
  mcus_wide_ = count == 1 ? components_[0].blocks_wide : DivideUp(width_, 8 * h_max_);
  mcus_high_ = count == 1 ? components_[0].blocks_high : DivideUp(height_, 8 * v_max_);
}

void ProgressiveJpeg::ReadHuffmanTables(ByteSpan segment) {
  while (!segment.empty()) {
    Require(ctx_, segment.size() >= 17);
    const int32_t kind = segment[0] >> 4;
    const int32_t slot = segment[0] & 15;
    Require(ctx_, kind <= 1 && slot < 4);
    auto table = New<HuffmanTable>(ctx_);
    size_t symbols = 0;
    for (int32_t length = 1; length <= 16; ++length) symbols += segment[length];
    Require(ctx_, symbols <= 256 && segment.size() >= 17 + symbols);
    std::copy_n(segment.data() + 17, symbols, table->values.data());
    int32_t code = 0;
    int32_t index = 0;
    for (int32_t length = 1; length <= 16; ++length) {
      const int32_t count = segment[length];
      // Codes of each length must fit into that length.
      Require(ctx_, code + count <= 1 << length);
      table->offset[length] = index - code;
      for (int32_t i = 0; i < count && length <= HuffmanTable::kFastBits; ++i) {
        const int32_t spare = HuffmanTable::kFastBits - length;
        const auto entry = static_cast<uint16_t>(length << 8 | table->values[index + i]);
        std::fill_n(table->fast.data() + ((code + i) << spare), 1 << spare, entry);
      }
      code += count;
      index += count;
      table->max_code[length] = count > 0 ? code - 1 : -1;
      code <<= 1;
    }
    table_slots_[kind][slot] = static_cast<int32_t>(tables_.size());
    tables_.PushBack(std::move(table));
    segment = segment.subspan(17 + symbols);
  }
}

void ProgressiveJpeg::ReadQuantizers(ByteSpan segment) {
  while (!segment.empty()) {
    const bool wide = segment[0] >> 4 != 0;
    const int32_t slot = segment[0] & 15;
    const size_t size = wide ? 128 : 64;
    Require(ctx_, slot < 4 && segment.size() >= 1 + size);
    for (size_t k = 0; k < 64; ++k) {
      quantizers_[slot][k] = wide ? segment[1 + 2 * k] << 8 | segment[2 + 2 * k] : segment[1 + k];
    }
    segment = segment.subspan(1 + size);
  }
}

void ProgressiveJpeg::ReadScan(ByteSpan segment, int64_t data_offset) {
  Require(ctx_, component_count_ > 0 && !segment.empty());
  ScanHeader header;
  header.count = segment[0];
  Require(ctx_, header.count >= 1 && header.count <= 4 && segment.size() >= 4 + 2 * size_t(header.count));
  for (int32_t i = 0; i < header.count; ++i) {
    const uint8_t id = segment[1 + 2 * i];
    const auto* found = std::ranges::find_if(components_.data(), components_.data() + component_count_,
                                             [&](const Component& c) { return c.id == id; });
    Require(ctx_, found != components_.data() + component_count_);
    const auto c = static_cast<uint8_t>(found - components_.data());
    header.components[i] = c;
    header.dc_tables[i] = table_slots_[0][(segment[2 + 2 * i] >> 4) & 3];
    header.ac_tables[i] = table_slots_[1][segment[2 + 2 * i] & 3];
    if (!quantizer_latched_[c]) {
      components_[c].quantizer = quantizers_[quantizer_slots_[c]];
      quantizer_latched_[c] = true;
    }
  }
  const ByteSpan band = segment.subspan(1 + 2 * header.count);
  header.ss = band[0];
  header.se = band[1];
  header.ah = band[2] >> 4;
  header.al = band[2] & 15;
  Require(ctx_, header.ss <= header.se && header.se <= 63 && header.al <= 13 && header.ah <= 13);
  Require(ctx_, header.ss == 0 ? header.se == 0 : header.count == 1);
  int32_t blocks = 0;
  for (int32_t i = 0; i < header.count; ++i)
    blocks += components_[header.components[i]].h * components_[header.components[i]].v;
  Require(ctx_, header.count == 1 || blocks <= 10);
  for (int32_t i = 0; i < header.count; ++i) {
    Require(ctx_, header.ss != 0 || header.ah != 0 || header.dc_tables[i] >= 0);
    Require(ctx_, header.ss == 0 || header.ac_tables[i] >= 0);
  }
  header.restart_interval = restart_interval_;
  header.data_offset = data_offset;
  scan_headers_.PushBack(header);
}

void ProgressiveJpeg::PrepareRows() {
  ReadMarkers(false);
  markers_ = nullptr;
  Require(ctx_, !scan_headers_.empty());
  size_t blocks = 0;
  for (size_t c = 0; c < component_count_; ++c) {
    const Component& component = components_[c];
    row_starts_[c] = blocks;
    row_widths_[c] = IsSingleComponent() ? component.blocks_wide : size_t{component.h} * mcus_wide_;
    blocks += row_widths_[c] * component.v;
  }
  row_.Resize(blocks);
  const auto table = [&](int32_t index) { return index < 0 ? nullptr : &*tables_[index]; };
  for (const ScanHeader& header : scan_headers_) {
    if (header.ss != 0 && dc_only_[header.components[0]]) continue;
    std::array<const HuffmanTable*, 4> dc{};
    std::array<const HuffmanTable*, 4> ac{};
    for (int32_t i = 0; i < header.count; ++i) {
      dc[i] = table(header.dc_tables[i]);
      ac[i] = table(header.ac_tables[i]);
    }
    scans_.PushBack(New<Scan>(ctx_, header, dc, ac, source_->Fork(header.data_offset)));
  }
}

void ProgressiveJpeg::DecodeRow() {
  if (next_row_ == 0) PrepareRows();
  std::ranges::fill(row_, CoefficientBlock{});
  for (const Owned<Scan>& scan : scans_) {
    scan->DecodeRow(*this, next_row_);
    pacer_.Step(ctx_);
  }
  ++next_row_;
}

size_t ProgressiveJpeg::MemorySize() const {
  size_t size = sizeof(*this) + held_.MemorySize() + row_.MemorySize() +
                tables_.size() * sizeof(HuffmanTable) + scan_headers_.MemorySize();
  for (const Owned<Scan>& scan : scans_) size += scan->MemorySize();
  return size;
}

}  // namespace qv::data_io
