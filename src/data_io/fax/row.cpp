/*
 * Stores a row as colour changes and paints its black runs into packed bytes. `Close` has to
 * follow the last change, because `Pack` relies on the end marks to finish an open black run and
 * to stop.
 */
#include "data_io/fax/row.h"

#include <algorithm>

namespace qv::data_io::fax {
namespace {

/// Gives the white pixels [begin, end) the colour whose bits are `black`. The range must not be empty.
void PaintBlack(uint8_t* pixels, uint32_t begin, uint32_t end, uint8_t black) {
  uint8_t* const first = pixels + begin / 8;
  uint8_t* const last = pixels + (end - 1) / 8;
  const uint8_t from_begin = 0xFF >> begin % 8;
  const auto up_to_end = static_cast<uint8_t>(0xFF80 >> (end - 1) % 8);
  // Toggling works for either polarity, as the pixels are still white. Pixels 3 to 5 of one byte
  // give 0x1F & 0xFC = 0x1C.
  if (first == last) {
    *first ^= from_begin & up_to_end;
  } else {
    *first ^= from_begin;
    std::fill(first + 1, last, black);
    *last ^= up_to_end;
  }
}

}  // namespace

Row::Row(AppContext& ctx, int32_t columns) : columns_(columns), changes_(ctx, kInitialCapacity) { Close(); }

void Row::Grow() { changes_.ResizeCopy(changes_.size() + changes_.size() / 2 + kInitialCapacity); }

void Row::Close() { std::fill_n(changes_.data() + count_, kEndMarks, columns_); }

void Row::Pack(size_t first_byte, std::span<uint8_t> output, bool black_is_1) const {
  const uint8_t black = black_is_1 ? 0xFF : 0x00;
  std::ranges::fill(output, static_cast<uint8_t>(~black));

  const auto left = static_cast<int32_t>(first_byte * 8);
  const auto right = static_cast<int32_t>(std::min<size_t>((first_byte + output.size()) * 8, columns_));
  // An odd count means that a black run is under way at `left`, so the loop starts one change
  // earlier, at that run's beginning.
  const size_t passed = std::upper_bound(Changes(), Changes() + count_, left) - Changes();
  for (const int32_t* run = Changes() + passed - passed % 2; run[0] < right; run += 2) {
    PaintBlack(output.data(), std::max(run[0], left) - left, std::min(run[1], right) - left, black);
  }
  if (right % 8 != 0) output.back() &= 0xFF00 >> right % 8;
}

}  // namespace qv::data_io::fax
