#include "data_io/filters/sequential_jpeg.h"

#include <algorithm>
#include <bit>

namespace qv::data_io {
namespace {

/// Room for the output of a few rows of blocks at once.
constexpr size_t kChunkBytes = 32 * 1024;
/// The most that an MCU can take: ten blocks, each 64 codes of up to 31 bits, with every byte stuffed.
constexpr size_t kMostMcuBytes = 10 * 2 * 64 * 31 / 8 + 16;

/// How often each size of DC difference is taken to be, of 65,536: a code's length follows from its share.
/// Sizes past 11 arise only from damaged data, but must have codes.
constexpr uint16_t kDCWeights[16] = {3000, 5000, 8000, 9000, 8000, 6000, 4000, 2500,
                                     1200, 500,  200,  100,  1,    1,    1,    1};

constexpr uint8_t kEndOfBlock = 0x00;
constexpr uint8_t kSixteenZeros = 0xF0;

/// The same for the AC symbols, by run of zeros and size: short runs of small values are the most common.
std::array<uint16_t, 256> ACWeights() {
  std::array<uint16_t, 256> weights{};
  for (int32_t run = 0; run < 16; ++run) {
    for (int32_t size = 1; size < 16; ++size) {
      const int32_t rarity = run + 2 * (size - 1);
      weights[run << 4 | size] = static_cast<uint16_t>(rarity < 14 ? std::max(1, 16000 >> rarity) : 1);
    }
  }
  weights[kEndOfBlock] = 6000;
  weights[kSixteenZeros] = 40;
  return weights;
}

/// The bits that a value of a coefficient takes, and those bits.
int32_t SizeOf(int32_t value) { return std::bit_width(static_cast<uint32_t>(value < 0 ? -value : value)); }
uint32_t BitsOf(int32_t value, int32_t size) {
  return static_cast<uint32_t>(value < 0 ? value + (1 << size) - 1 : value);
}

void PutU16(Vector<uint8_t>& bytes, size_t value) {
  bytes.PushBack(static_cast<uint8_t>(value >> 8));
  bytes.PushBack(static_cast<uint8_t>(value));
}

}  // namespace

SequentialJpeg::CodeTable SequentialJpeg::MakeCodeTable(std::span<const uint16_t> weights) {
  // A length whose share of the code space is no more than the weight's keeps the sum of shares below one, so
  // that the codes fit in 16 bits and none is all ones.
  CodeTable table;
  for (int32_t length = 1; length <= 16; ++length) {
    for (size_t symbol = 0; symbol < weights.size(); ++symbol) {
      const uint32_t weight = weights[symbol];
      if (weight == 0 || (weight << length) < 65536u || (length > 1 && (weight << (length - 1)) >= 65536u))
        continue;
      table.lengths[symbol] = static_cast<uint8_t>(length);
      table.symbols[table.symbol_count++] = static_cast<uint8_t>(symbol);
      ++table.counts[length - 1];
    }
  }
  uint32_t code = 0;
  int32_t next = 0;
  for (int32_t length = 1; length <= 16; ++length) {
    for (int32_t i = 0; i < table.counts[length - 1]; ++i)
      table.codes[table.symbols[next++]] = static_cast<uint16_t>(code++);
    code <<= 1;
  }
  return table;
}

SequentialJpeg::SequentialJpeg(const StreamRef& progressive)
    : ctx_(progressive->Context()),
      image_(progressive),
      dc_(MakeCodeTable(kDCWeights)),
      ac_(MakeCodeTable(ACWeights())),
      chunk_(ctx_) {}

ByteSpan SequentialJpeg::NextBytes() {
  used_ = 0;
  if (finished_) return {};
  if (!header_written_) {
    WriteHeader();
    header_written_ = true;
    return chunk_.Span().first(used_);
  }
  chunk_.Resize(kChunkBytes);
  while (used_ + kMostMcuBytes <= chunk_.size()) {
    if (row_ == image_.McusHigh()) {
      WriteEnd();
      break;
    }
    if (mcu_ == 0) image_.DecodeRow();
    WriteMcu(mcu_);
    if (++mcu_ == image_.McusWide()) {
      mcu_ = 0;
      ++row_;
    }
  }
  return chunk_.Span().first(used_);
}

void SequentialJpeg::WriteHeader() {
  Vector<uint8_t> header(ctx_);
  const auto components = image_.Components();
  const auto marker = [&](uint8_t code, size_t length) {
    header.PushBack(0xFF);
    header.PushBack(code);
    PutU16(header, length);
  };
  header.PushBack(0xFF);
  header.PushBack(0xD8);
  header.Append(image_.ColorMarkers());

  // Each component keeps its own quantiser, which its first scan found.
  for (size_t c = 0; c < components.size(); ++c) {
    const auto& quantizer = components[c].quantizer;
    const bool wide = std::ranges::any_of(quantizer, [](uint16_t q) { return q > 255; });
    marker(0xDB, 3 + (wide ? 128 : 64));
    header.PushBack(static_cast<uint8_t>((wide ? 0x10 : 0) | c));
    for (const uint16_t q : quantizer) {
      if (wide) header.PushBack(static_cast<uint8_t>(q >> 8));
      header.PushBack(static_cast<uint8_t>(q));
    }
  }

  // Extended sequential, which allows quantisers of 16 bits, and is decoded as baseline is.
  marker(0xC1, 8 + 3 * components.size());
  header.PushBack(8);
  PutU16(header, static_cast<size_t>(image_.Height()));
  PutU16(header, static_cast<size_t>(image_.Width()));
  header.PushBack(static_cast<uint8_t>(components.size()));
  for (size_t c = 0; c < components.size(); ++c) {
    header.PushBack(components[c].id);
    header.PushBack(static_cast<uint8_t>(components[c].h << 4 | components[c].v));
    header.PushBack(static_cast<uint8_t>(c));
  }

  marker(0xC4, 2 + 2 * 17 + dc_.symbol_count + ac_.symbol_count);
  for (const auto& [kind, table] : {std::pair{0x00, &dc_}, std::pair{0x10, &ac_}}) {
    header.PushBack(static_cast<uint8_t>(kind));
    header.Append(table->counts);
    header.Append(std::span(table->symbols).first(table->symbol_count));
  }

  marker(0xDA, 6 + 2 * components.size());
  header.PushBack(static_cast<uint8_t>(components.size()));
  for (const auto& component : components) {
    header.PushBack(component.id);
    header.PushBack(0x00);
  }
  for (const uint8_t band : {0, 63, 0}) header.PushBack(band);

  chunk_.Resize(header.size());
  std::ranges::copy(header, chunk_.data());
  used_ = header.size();
}

void SequentialJpeg::WriteMcu(int32_t mcu) {
  const auto components = image_.Components();
  if (image_.IsSingleComponent()) {
    WriteBlock(image_.Block(0, 0, mcu), predictions_[0]);
    return;
  }
  for (size_t c = 0; c < components.size(); ++c) {
    for (int32_t y = 0; y < components[c].v; ++y) {
      for (int32_t x = 0; x < components[c].h; ++x) {
        WriteBlock(image_.Block(c, y, mcu * components[c].h + x), predictions_[c]);
      }
    }
  }
}

void SequentialJpeg::WriteBlock(const CoefficientBlock& block, int32_t& prediction) {
  // Damaged data can make coefficients that no size of 15 bits holds.
  constexpr int32_t kLargest = (1 << 15) - 1;
  const int32_t difference = std::clamp(block[0] - prediction, -kLargest, kLargest);
  prediction += difference;
  const int32_t dc_size = SizeOf(difference);
  Put(uint32_t{dc_.codes[dc_size]} << dc_size | BitsOf(difference, dc_size), dc_.lengths[dc_size] + dc_size);

  // Most coefficients are zero, so only those that are not are visited, in zig-zag order.
  uint64_t nonzero = 0;
  for (int32_t k = 0; k < 64; ++k) nonzero |= uint64_t{block[k] != 0} << k;
  nonzero &= ~uint64_t{1};
  int32_t last = 0;
  for (; nonzero != 0; nonzero &= nonzero - 1) {
    const int32_t k = std::countr_zero(nonzero);
    int32_t run = k - last - 1;
    last = k;
    for (; run > 15; run -= 16) Put(ac_.codes[kSixteenZeros], ac_.lengths[kSixteenZeros]);
    const int32_t value = std::max<int32_t>(block[k], -kLargest);
    const int32_t size = SizeOf(value);
    const int32_t symbol = run << 4 | size;
    Put(uint32_t{ac_.codes[symbol]} << size | BitsOf(value, size), ac_.lengths[symbol] + size);
  }
  if (last < 63) Put(ac_.codes[kEndOfBlock], ac_.lengths[kEndOfBlock]);
}

void SequentialJpeg::Put(uint32_t bits, int32_t count) {
  bits_ = bits_ << count | bits;
  bit_count_ += count;
  if (bit_count_ < 32) return;
  // Four bytes at a time.
  bit_count_ -= 32;
  const auto word = static_cast<uint32_t>(bits_ >> bit_count_);
  for (int32_t shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<uint8_t>(word >> shift);
    PutByte(byte);
    if (byte == 0xFF) PutByte(0x00);
  }
  bits_ &= (uint64_t{1} << bit_count_) - 1;
}

void SequentialJpeg::WriteEnd() {
  // Whole bytes, padded with ones.
  while (bit_count_ % 8 != 0) Put(1, 1);
  for (; bit_count_ > 0; bit_count_ -= 8) {
    const auto byte = static_cast<uint8_t>(bits_ >> (bit_count_ - 8));
    PutByte(byte);
    if (byte == 0xFF) PutByte(0x00);
  }
  PutByte(0xFF);
  PutByte(0xD9);
  finished_ = true;
}

}  // namespace qv::data_io
