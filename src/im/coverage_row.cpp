#include "im/coverage_row.h"

#include <bit>
#include <cstring>

#include "color/signal_traits.h"

namespace qv::im {
namespace {

constexpr int kShift = Fixed16_16::kFractionBits;
constexpr int32_t kPixel = Fixed16_16::kOneRaw;
constexpr int32_t kWordBits = 64;

/// A full run shorter than this, between two partial ones, costs more to set apart than to blend with them.
constexpr int32_t kShortestFullRun = 8;

}  // namespace

CoverageRow::CoverageRow(AppContext& ctx, int32_t x0, int32_t x1)
    : x0_(x0),
      width_(x1 - x0),
      changes_(ctx, width_),
      changed_(ctx, (width_ + kWordBits - 1) / kWordBits),
      bytes_(ctx, width_),
      runs_(ctx) {
  runs_.PushBack({SpanKind::Empty, INT32_MAX});
}

inline void CoverageRow::Change(int64_t column, int32_t amount) {
  if (column >= width_) return;
  const auto index = static_cast<size_t>(std::max<int64_t>(column, 0));
  changes_[index] += amount;
  changed_[index / kWordBits] |= uint64_t{1} << index % kWordBits;
}

/// A border that stays within one column covers a trapezium of it, and all of its height further right.
inline void CoverageRow::AddColumn(int64_t column, int32_t height, int64_t twice_mean_x, int32_t sign) {
  const auto uncovered = static_cast<int32_t>(height * (twice_mean_x - 2 * column * kPixel) >> (kShift + 1));
  Change(column, sign * (height - uncovered));
  if (uncovered != 0) Change(column + 1, sign * uncovered);
}

void CoverageRow::AddEdgeArea(FixedPoint from, FixedPoint to, int32_t sign) {
  const int32_t height = to.y.raw - from.y.raw;
  if (height == 0) return;
  const int64_t left = std::min(from.x, to.x).raw - int64_t{x0_} * kPixel;
  const int64_t right = std::max(from.x, to.x).raw - int64_t{x0_} * kPixel;
  const int64_t column = left >> kShift;
  if (right <= (column + 1) * kPixel) {
    AddColumn(column, height, left + right, sign);
  } else {
    AddSlantedArea(left, right, height, sign);
  }
}

void CoverageRow::AddSlantedArea(int64_t left, int64_t right, int32_t height, int32_t sign) {
  // Each column's share comes from a closed form, so it is the same wherever the row is cut off, and the
  // shares add up to the height exactly.
  const int64_t slope = (int64_t{height} << 32) / (right - left);
  const auto height_up_to = [&](int64_t x) {
    return x >= right ? height : static_cast<int32_t>((x - left) * slope >> 32);
  };
  int64_t x = std::max<int64_t>(left, 0);
  int32_t done = height_up_to(x);
  if (done != 0) Change(0, sign * done);
  for (int64_t column = x >> kShift; x < right && column < width_; ++column) {
    const int64_t next_x = std::min((column + 1) * kPixel, right);
    const int32_t reached = height_up_to(next_x);
    AddColumn(column, reached - done, x + next_x, sign);
    x = next_x;
    done = reached;
  }
}

inline void CoverageRow::AddRun(int32_t from, int32_t to, int32_t coverage) {
  const SpanKind kind = coverage <= 0        ? SpanKind::Empty
                        : coverage >= kPixel ? SpanKind::Full
                                             : SpanKind::Partial;
  if (kind == SpanKind::Partial) {
    const uint8_t byte = ByteFromFixed(Fixed16_16::FromRaw(coverage));
    if (to - from == 1) {
      bytes_[from] = byte;
    } else {
      std::memset(&bytes_[from], byte, to - from);
    }
    if (runs_.Back().kind == SpanKind::Full) {
      const SpanRun before = runs_[runs_.size() - 2];
      if (before.kind == SpanKind::Partial && x0_ + from - before.end < kShortestFullRun) {
        for (int32_t column = before.end - x0_; column < from; ++column) bytes_[column] = UINT8_MAX;
        runs_.PopBack();
      }
    }
  }
  if (runs_.Back().kind == kind) {
    runs_.Back().end = x0_ + to;
  } else {
    runs_.PushBack({kind, x0_ + to});
  }
}

void CoverageRow::Finish() {
  runs_.Clear();
  runs_.PushBack({SpanKind::Empty, x0_});
  int32_t coverage = 0;
  int32_t start = 0;
  for (size_t word = 0; word < changed_.size(); ++word) {
    for (uint64_t bits = std::exchange(changed_[word], 0); bits != 0; bits &= bits - 1) {
      const int32_t column = static_cast<int32_t>(word) * kWordBits + std::countr_zero(bits);
      if (column > start) AddRun(start, column, coverage);
      start = column;
      coverage += std::exchange(changes_[column], 0);
    }
  }
  if (coverage > 0) AddRun(start, width_, coverage);
  if (runs_.Back().kind == SpanKind::Empty) runs_.PopBack();
  runs_.PushBack({SpanKind::Empty, INT32_MAX});
}

}  // namespace qv::im
