/*
 * Shrinks an image by averaging square blocks whose side is a power of two, in two stages. A
 * horizontal pipe, for bytes or for packed bits, averages along each row, and the vertical pipe
 * then sums as many of these shorter rows as a block is high. Sums are shifted rather than
 * divided, which rounds down. Blocks that the right or bottom edge cuts short are filled up by
 * repeating the last pixel or row, so that the same shift holds for them.
 */
#include "pdf/render/image_thumbnail_pipes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "runtime/vectorize.h"

namespace qv::pdf::render {
namespace {

IntRect Reduced(const IntRect& bounds, int32_t x_shift, int32_t y_shift) {
  // Rounds up, so that a short block at the end counts: 21 pixels at a shift of 3 give (20 >> 3) +
  // 1 = 3 blocks. No pixels give none. Blocks are counted from the corner of `bounds`, wherever
  // that lies in the image.
  const auto blocks = [](int32_t pixels, int32_t shift) { return ((pixels - 1) >> shift) + 1; };
  const int32_t x0 = bounds.x0 >> x_shift;
  const int32_t y0 = bounds.y0 >> y_shift;
  return {x0, y0, x0 + blocks(bounds.Width(), x_shift), y0 + blocks(bounds.Height(), y_shift)};
}

/// Inlined, so that a caller's constants shape the loops.
[[gnu::always_inline]] inline void AverageBlocks(uint8_t* __restrict averages,
                                                 const uint8_t* __restrict samples, size_t blocks,
                                                 size_t components, int32_t shift) {
  const size_t size = size_t{1} << shift;
  for (size_t block = 0; block < blocks; ++block) {
    for (size_t component = 0; component < components; ++component) {
      uint32_t sum = 0;
      for (size_t i = 0; i < size; ++i) sum += samples[(block * size + i) * components + component];
      averages[block * components + component] = static_cast<uint8_t>(sum >> shift);
    }
  }
}

/// The commonest reduction, for which the compiler finds no good shuffles. Each step averages three pairs of
/// pixels, and touches some bytes beyond them.
[[gnu::always_inline]] inline void HalveRGB(uint8_t* averages, const uint8_t* samples, size_t blocks) {
  using Bytes [[gnu::vector_size(16)]] = uint8_t;
  constexpr size_t kRGB = 3;
  constexpr size_t kBlocksPerStep = 3;
  // A step stores 16 bytes of which 9 count, so it needs room for six blocks, or 18 bytes. The 7
  // bytes too many are overwritten by the next step or by the loop that averages the last three to
  // five blocks.
  for (; blocks * kRGB >= sizeof(Bytes); blocks -= kBlocksPerStep) {
    Bytes left, right;
    std::memcpy(&left, samples, sizeof left);
    std::memcpy(&right, samples + kRGB, sizeof right);
    // The mean of two bytes, rounded down, without a sum that would overflow a byte: 200 and 101
    // share 64 and differ in 173, and 64 + 86 = 150. This matches what `AverageBlocks` gives for
    // the blocks left over.
    Bytes means = (left & right) + ((left ^ right) >> 1);
    // `right` lies one pixel after `left`, so the means are of pixels 0 and 1, 1 and 2, 2 and 3,
    // and so on. Only those of 0 and 1, 2 and 3, and 4 and 5 are blocks, and they move to the
    // front.
    means = __builtin_shufflevector(means, means, 0, 1, 2, 6, 7, 8, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0);
    std::memcpy(averages, &means, sizeof means);
    samples += 2 * kBlocksPerStep * kRGB;
    averages += kBlocksPerStep * kRGB;
  }
  AverageBlocks(averages, samples, blocks, kRGB, 1);
}

template <size_t kComponents>
[[gnu::always_inline]] inline void AverageBlocksOf(uint8_t* averages, const uint8_t* samples, size_t blocks,
                                                   int32_t shift) {
  // Every case computes the same. A constant shift gives the inlined loop a fixed length.
  switch (shift) {
    case 1: return AverageBlocks(averages, samples, blocks, kComponents, 1);
    case 2: return AverageBlocks(averages, samples, blocks, kComponents, 2);
    case 3: return AverageBlocks(averages, samples, blocks, kComponents, 3);
    case 4: return AverageBlocks(averages, samples, blocks, kComponents, 4);
    default: return AverageBlocks(averages, samples, blocks, kComponents, shift);
  }
}

/// Grey, RGB and CMYK in small blocks, where the loops would cost more than the sums, have their own.
QV_VECTORIZED void AverageColumns(uint8_t* averages, const uint8_t* samples, size_t blocks, size_t components,
                                  int32_t shift) {
  switch (components) {
    case 1: return AverageBlocksOf<1>(averages, samples, blocks, shift);
    case 3:
      return shift == 1 ? HalveRGB(averages, samples, blocks)
                        : AverageBlocksOf<3>(averages, samples, blocks, shift);
    case 4: return AverageBlocksOf<4>(averages, samples, blocks, shift);
    default: return AverageBlocks(averages, samples, blocks, components, shift);
  }
}

QV_VECTORIZED void AddRow(std::span<uint32_t> sums, const uint8_t* __restrict row) {
  for (size_t i = 0; i < sums.size(); ++i) sums[i] += row[i];
}

/// Leaves the sums at zero for the next block.
QV_VECTORIZED void TakeAverages(uint8_t* __restrict averages, std::span<uint32_t> sums, int32_t shift) {
  for (size_t i = 0; i < sums.size(); ++i) {
    averages[i] = static_cast<uint8_t>(std::exchange(sums[i], 0) >> shift);
  }
}

constexpr auto kSetBits = [] {
  std::array<uint8_t, UINT8_MAX + 1> counts{};
  for (size_t byte = 0; byte < counts.size(); ++byte) counts[byte] = std::popcount(byte);
  return counts;
}();

}  // namespace

HorizThumbnailImagePipe::HorizThumbnailImagePipe(AppContext& ctx, ImagePipe& source, int32_t components,
                                                 int32_t shift)
    : BufferedImagePipe(ctx, source, Reduced(source.Bounds(), shift, 0), components),
      components_(components),
      shift_(shift) {}

const uint8_t* HorizThumbnailImagePipe::NextRow() {
  const uint8_t* samples = source_.NextRow();
  const int32_t width = source_.Bounds().Width();
  const int32_t whole_blocks = width >> shift_;
  AverageColumns(row_.data(), samples, whole_blocks, components_, shift_);
  // The blocks were all whole, and there is no short one to fill up.
  if (whole_blocks == Bounds().Width()) return row_.data();

  for (int32_t component = 0; component < components_; ++component) {
    uint32_t sum = 0;
    // With a width of 21 and a shift of 3, this runs over 16 to 23, and pixel 20 counts four
    // times. Without the limit it would read past the source's row.
    for (int32_t x = whole_blocks << shift_; x < (whole_blocks + 1) << shift_; ++x) {
      sum += samples[std::min(x, width - 1) * components_ + component];
    }
    row_.last(components_)[component] = static_cast<uint8_t>(sum >> shift_);
  }
  return row_.data();
}

BilevelThumbnailImagePipe::BilevelThumbnailImagePipe(AppContext& ctx, ImagePipe& source,
                                                     std::array<uint8_t, 2> levels, int32_t shift)
    : BufferedImagePipe(ctx, source, Reduced(source.Bounds(), shift, 0), 1), levels_(levels), shift_(shift) {
  const int32_t size = 1 << shift;
  // Blocks of 16 pixels or more span bytes. The table then stays empty, which tells `NextRow` to
  // count bits across bytes instead.
  if (size > CHAR_BIT) return;
  averages_ = ctx.Arena().NewArray(kSetBits.size(), ByteAverages{});
  for (size_t byte = 0; byte < averages_.size(); ++byte) {
    for (int32_t block = 0; block < CHAR_BIT >> shift; ++block) {
      // The cast drops the blocks to the left, and the shift below drops those to the right. For
      // pairs, block 1 of 0b10110000 becomes 0b11000000 and then 0b11, which has two bits set.
      const auto from_block = static_cast<uint8_t>(byte << (block * size));
      averages_[byte][block] = Average(kSetBits[from_block >> (CHAR_BIT - size)]);
    }
  }
}

uint8_t BilevelThumbnailImagePipe::Average(int32_t set_bits) const {
  // Exact at both ends: no set bits give the first level, and a full block gives the second. The
  // levels may fall as well as rise: from 255 to 0, one bit of four gives 255 - 64 = 191.
  return static_cast<uint8_t>(levels_[0] + ((levels_[1] - levels_[0]) * set_bits >> shift_));
}

const uint8_t* BilevelThumbnailImagePipe::NextRow() {
  const uint8_t* packed = source_.NextRow();
  averages_.empty() ? AverageAcrossBytes(packed) : AverageWithinBytes(packed);
  if (source_.Bounds().Width() != Bounds().Width() << shift_) AverageShortBlock(packed);
  return row_.data();
}

void BilevelThumbnailImagePipe::AverageWithinBytes(const uint8_t* packed) {
  const ByteAverages* averages = averages_.data();
  const size_t blocks_per_byte = CHAR_BIT >> shift_;
  uint8_t* next = row_.data();
#pragma GCC unroll 4
  for (const uint8_t byte : std::span(packed, source_.RowBytes())) {
    // Copies a whole entry whatever the shift, so that the size is constant, but moves on only by
    // the blocks that count. The next entry overwrites the excess, and the row's slack is there
    // for the last.
    std::memcpy(next, averages[byte].data(), sizeof(ByteAverages));
    next += blocks_per_byte;
  }
}

void BilevelThumbnailImagePipe::AverageAcrossBytes(const uint8_t* packed) {
  const size_t bytes_per_block = (size_t{1} << shift_) / CHAR_BIT;
  // Only whole blocks: 37 pixels at a shift of 4 make two of two bytes each, and
  // `AverageShortBlock` does the third.
  for (uint8_t& average : row_.first(source_.Bounds().Width() >> shift_)) {
    int32_t set_bits = 0;
    for (size_t i = 0; i < bytes_per_block; ++i) set_bits += kSetBits[*packed++];
    average = Average(set_bits);
  }
}

void BilevelThumbnailImagePipe::AverageShortBlock(const uint8_t* packed) {
  const int32_t end = Bounds().Width() << shift_;
  int32_t set_bits = 0;
  // Replaces whatever the table gave for this block, which counted the padding bits of the last
  // byte as pixels.
  for (int32_t x = end - (1 << shift_); x < end; ++x) {
    const int32_t column = std::min(x, source_.Bounds().Width() - 1);
    set_bits += packed[column / CHAR_BIT] >> (CHAR_BIT - 1 - column % CHAR_BIT) & 1;
  }
  row_.back() = Average(set_bits);
}

VertThumbnailImagePipe::VertThumbnailImagePipe(AppContext& ctx, ImagePipe& source, int32_t components,
                                               int32_t shift)
    : BufferedImagePipe(ctx, source, Reduced(source.Bounds(), 0, shift), components),
      ctx_(ctx),
      shift_(shift),
      sums_(ctx.Arena().NewArray<uint32_t>(RowBytes(), 0)) {}

const uint8_t* VertThumbnailImagePipe::NextRow() {
  const uint8_t* row = nullptr;
  for (int32_t i = 0; i < 1 << shift_; ++i) {
    // Once the source has run out, its last row is added again, which is still valid because no
    // other was asked for. Of 21 rows at a shift of 3, the third block reads five and counts the
    // last four times. A call beyond the pipe's bounds would find no row to add.
    if (rows_read_ < source_.Bounds().Height()) {
      YieldBetweenRows(ctx_, rows_read_++);
      row = source_.NextRow();
    }
    AddRow(sums_, row);
  }
  TakeAverages(row_.data(), sums_, shift_);
  return row_.data();
}

}  // namespace qv::pdf::render
