/*
 * Builds the coverage of one pixel row from the pieces of border that cross it. AddEdgeArea
 * records in `changes_` how much the coverage rises or falls at a column, and Finish sums these
 * from left to right into runs and bytes. A wide row also marks the changed columns in `changed_`,
 * so that Finish visits only those; a narrow row has no marks and is summed column by column.
 * Finish leaves both arrays at zero for the next row.
 */
#include "im/coverage_row.h"

#include <bit>
#include <cstring>

namespace qv::im {
namespace {

constexpr int kShift = Fixed16_16::kFractionBits;
constexpr int32_t kPixel = Fixed16_16::kOneRaw;
constexpr int32_t kWordBits = 64;

/// A full run shorter than this, between two partial ones, costs more to set apart than to blend with them.
constexpr int32_t kShortestFullRun = 8;

/// A row no wider than this has no room for such a run, and is one run from end to end.
constexpr int32_t kWidestNarrowRow = kShortestFullRun + 2;

/// What a border within one column leaves uncovered of it: a trapezium, whose two sides add up to `sides`.
int32_t Uncovered(int32_t height, int64_t sides) {
  // With a height of 65536 and two sides of 32768, this is 65536 * 65536 >> 17 = 32768, half a
  // pixel.
  return static_cast<int32_t>(height * sides >> (kShift + 1));
}

SpanKind KindOf(int32_t coverage) {
  if (coverage > 0 && coverage < kPixel) [[likely]] {
    return SpanKind::Partial;
  }
  return coverage > 0 ? SpanKind::Full : SpanKind::Empty;
}

}  // namespace

// The marks need a bit for the spare column too, so a width of 64 takes 64 / 64 + 1 = 2 words. A
// narrow row gets its three runs here, once; FinishNarrow changes only the kind of the middle one.
CoverageRow::CoverageRow(AppContext& ctx, int32_t x0, int32_t x1)
    : x0_(x0),
      width_(x1 - x0),
      changes_(ctx, width_ + 1),
      changed_(ctx, width_ <= kWidestNarrowRow ? 0 : width_ / kWordBits + 1),
      bytes_(ctx, width_),
      runs_(ctx) {
  if (IsNarrow()) {
    runs_.PushBack({SpanKind::Empty, x0});
    runs_.PushBack({SpanKind::Partial, x1});
  }
  runs_.PushBack({SpanKind::Empty, INT32_MAX});
}

// Both ends are included: from 60 to 66, the first word gets bits 60 to 63 and the second bits 0
// to 2.
inline void CoverageRow::MarkChanged(size_t first, size_t last) {
  if (IsNarrow()) return;
  uint64_t* word = &changed_[first / kWordBits];
  uint64_t bits = UINT64_MAX << first % kWordBits;
  for (const uint64_t* const last_word = &changed_[last / kWordBits]; word != last_word; bits = UINT64_MAX) {
    *word++ |= bits;
  }
  *word |= bits & UINT64_MAX >> (kWordBits - 1 - last % kWordBits);
}

void CoverageRow::AddEdgeArea(FixedPoint from, FixedPoint to, int32_t sign) {
  const int32_t height = to.y.raw - from.y.raw;
  const int64_t left = std::min(from.x, to.x).raw - int64_t{x0_} * kPixel;
  const int64_t right = std::max(from.x, to.x).raw - int64_t{x0_} * kPixel;
  const int64_t column = left >> kShift;
  if (height == 0 || column >= width_) return;

  // A border left of the row counts with its whole height from the first column on.
  if (right <= 0) {
    changes_[0] += sign * height;
    MarkChanged(0, 0);
  } else if (right <= (column + 1) * kPixel) {
    // An upright left border at 2.25, a full row high, leaves 16384 uncovered: column 2 rises by
    // 49152 and column 3 by the other 16384. The column cannot be negative here, as a piece that
    // crosses the row's left end fails the test above.
    const int32_t uncovered = Uncovered(height, left + right - 2 * column * kPixel);
    changes_[column] += sign * (height - uncovered);
    changes_[column + 1] += sign * uncovered;
    MarkChanged(column, column + 1);
  } else {
    AddSlantedArea(left, right, height, sign);
  }
}

// A full-height border from 0.5 to 1.5 changes columns 0, 1 and 2 by 8192, 49152 and 8192, which
// add up to 65536.
void CoverageRow::AddSlantedArea(int64_t left, int64_t right, int32_t height, int32_t sign) {
  // Each column's share comes from a closed form, so it is the same wherever the row is cut off, and the
  // shares add up to the height exactly.
  const int64_t slope = (int64_t{height} << 32) / (right - left);
  const int64_t start = std::max<int64_t>(left, 0);
  const int64_t first = start >> kShift;
  const int64_t last = std::min<int64_t>((right - 1) >> kShift, width_);
  int32_t* const changes = changes_.data();

  // The height reached so far, with 32 extra fraction bits; it does not start at zero if the piece
  // begins left of the row.
  int64_t run = (start - left) * slope;
  int64_t entry = start - first * kPixel;
  int32_t counted = 0;
  const auto cross = [&](int64_t column, int64_t exit, int32_t from, int32_t to) {
    const int32_t covered = to - Uncovered(to - from, std::exchange(entry, 0) + exit);
    changes[column] += sign * (covered - std::exchange(counted, covered));
  };
  auto reached = static_cast<int32_t>(run >> 32);
  for (int64_t column = first; column < last; ++column) {
    run += (kPixel - entry) * slope;
    const int32_t done = std::exchange(reached, static_cast<int32_t>(run >> 32));
    cross(column, kPixel, done, reached);
  }
  if (last < width_) {
    // Takes `height` rather than the reached value, which may fall short because the slope is
    // rounded down.
    cross(last, right - last * kPixel, reached, height);
    changes[last + 1] += sign * (height - counted);
  }
  MarkChanged(first, std::min<int64_t>(last + 1, width_));
}

inline void CoverageRow::EndRun(SpanKind kind, SpanKind next, int32_t column) {
  // A full run of 5 columns between two partial ones is filled with 255, and the partial run
  // before it is reopened by removing its end; one of 8 columns stays apart.
  if (kind == SpanKind::Full && next == SpanKind::Partial && runs_.Back().kind == SpanKind::Partial) {
    const int32_t start = runs_.Back().end - x0_;
    if (column - start < kShortestFullRun) {
      for (uint8_t* byte = &bytes_[start]; byte != &bytes_[column]; ++byte) *byte = UINT8_MAX;
      return runs_.PopBack();
    }
  }
  runs_.PushBack({kind, x0_ + column});
}

void CoverageRow::FinishNarrow() {
  uint8_t* byte = bytes_.data();
  int32_t coverage = 0;
  uint8_t common_bits = UINT8_MAX;
  for (int32_t& change : changes_.Span().first(width_)) {
    coverage += std::exchange(change, 0);
    common_bits &= * byte++ = ByteFromFixed(ClampToUnit(Fixed16_16::FromRaw(coverage)));
  }
  // What spilled past the last column belongs to no pixel, but would leak into the next row if
  // kept.
  changes_.Back() = 0;
  runs_[1].kind = common_bits == UINT8_MAX ? SpanKind::Full : SpanKind::Partial;
}

void CoverageRow::FinishWide() {
  runs_.Clear();
  const int32_t width = width_;
  int32_t* const changes = changes_.data();
  uint8_t* const bytes = bytes_.data();

  int32_t coverage = 0;
  SpanKind kind = SpanKind::Empty;
  int32_t written = 0;
  const auto extend_to = [&](int32_t column) {
    if (kind == SpanKind::Partial && column != written) {
      std::memset(bytes + written, bytes[written - 1], column - written);
    }
  };
  int32_t word_start = 0;
  for (uint64_t& word : changed_) {
    for (uint64_t bits = std::exchange(word, 0); bits != 0; bits &= bits - 1) {
      const int32_t column = word_start + std::countr_zero(bits);
      coverage += std::exchange(changes[column], 0);
      if (column == width) break;
      // Must come before `kind` changes, since it fills the gap since the last marked column with
      // that column's byte.
      extend_to(column);
      const SpanKind next = KindOf(coverage);
      if (next != kind) EndRun(std::exchange(kind, next), next, column);
      // Not clamped, because the byte only counts in a partial run, where the coverage lies
      // between 0 and 1.
      bytes[column] = ByteFromFixed(Fixed16_16::FromRaw(coverage));
      written = column + 1;
    }
    word_start += kWordBits;
  }
  extend_to(width);
  if (kind != SpanKind::Empty) runs_.PushBack({kind, x0_ + width});
  runs_.PushBack({SpanKind::Empty, INT32_MAX});
}

}  // namespace qv::im
