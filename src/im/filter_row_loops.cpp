#include "im/filter_row_loops.h"

#include <algorithm>
#include <utility>

#include "im/tap_table.h"
#include "im/vectorize.h"

namespace qv::im {
namespace {

constexpr int32_t kMaxUnrolledTaps = 8;

/// As a number of taps: whatever the caller says.
constexpr int32_t kAnyTaps = 0;

// Sums over both axes are unsigned so that the very sharpest kernels wrap, rather than overflow.

struct WeightedSum {
  static uint32_t Weigh(int32_t value, const int32_t* weights, int32_t tap) {
    return static_cast<uint32_t>(value) * static_cast<uint32_t>(weights[tap]);
  }

  /// Negative lobes can carry a sum outside the range of a sample.
  static uint8_t Finish(uint32_t sum, int32_t /*taps*/) {
    constexpr int kShift = 2 * kWeightBits;
    return static_cast<uint8_t>(
        std::clamp<int32_t>(static_cast<int32_t>(sum + (1 << (kShift - 1))) >> kShift, 0, kFullSample));
  }
};

struct BlockAverage {
  static uint32_t Weigh(int32_t value, const int32_t* /*weights*/, int32_t /*tap*/) {
    return static_cast<uint32_t>(value);
  }

  static uint8_t Finish(uint32_t sum, int32_t taps) {
    const auto area = static_cast<uint32_t>(taps * taps);
    return static_cast<uint8_t>((sum + area / 2) / area);
  }
};

template <typename Filter, int32_t kTaps>
QV_VECTORIZED void FilterAcrossSums(uint8_t* out, std::span<const Footprint> columns, const int32_t* sums,
                                    int32_t first_column, int32_t taps) {
  if (kTaps != kAnyTaps) taps = kTaps;
  for (const Footprint column : columns) {
    const int32_t* values = sums + (column.first - first_column);
    uint32_t sum = 0;
    for (int32_t i = 0; i < taps; ++i) sum += Filter::Weigh(values[i], column.weights, i);
    *out++ = Filter::Finish(sum, taps);
  }
}

/// The sum over a square, given the sample under each pair of taps.
template <typename Filter, typename Sampler>
[[gnu::always_inline]] inline uint32_t SumSquare(Footprint column, Footprint row, int32_t taps,
                                                 Sampler sample) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < taps; ++i) {
    uint32_t column_sum = 0;
    for (int32_t j = 0; j < taps; ++j) column_sum += Filter::Weigh(sample(i, j), row.weights, j);
    sum += Filter::Weigh(static_cast<int32_t>(column_sum), column.weights, i);
  }
  return sum;
}

template <typename Filter>
[[gnu::noinline]] uint32_t SumSquareAtEdge(Footprint column, Footprint row, const PlaneDescriptor& channel,
                                           const IntRect& stored, int32_t taps) {
  return SumSquare<Filter>(column, row, taps, [&](int32_t i, int32_t j) {
    return *channel.At(std::clamp(column.first + i, stored.x0, stored.x1 - 1),
                       std::clamp(row.first + j, stored.y0, stored.y1 - 1));
  });
}

template <typename Filter, int32_t kTaps>
QV_VECTORIZED void FilterOverSquares(uint8_t* __restrict out, std::span<const Footprint> columns,
                                     const Footprint* rows, const PlaneDescriptor& channel,
                                     const IntRect& stored, int32_t taps) {
  if (kTaps != kAnyTaps) taps = kTaps;
  const ptrdiff_t row_stride = channel.layout.row_stride;
  for (const Footprint column : columns) {
    const Footprint row = *rows++;
    uint32_t sum;
    if (stored.Contains(IntRect{column.first, row.first, column.first + taps, row.first + taps})) {
      const uint8_t* corner = channel.At(column.first, row.first);
      sum = SumSquare<Filter>(column, row, taps,
                              [=](int32_t i, int32_t j) { return corner[j * row_stride + i]; });
    } else {
      sum = SumSquareAtEdge<Filter>(column, row, channel, stored, taps);
    }
    *out++ = Filter::Finish(sum, taps);
  }
}

template <typename Filter, int32_t... kTaps>
FilterRowLoops LoopsFor(int32_t taps, std::integer_sequence<int32_t, kTaps...>) {
  const FilterRowLoops loops[] = {{FilterAcrossSums<Filter, kTaps>, FilterOverSquares<Filter, kTaps>}...};
  return loops[taps <= kMaxUnrolledTaps ? taps : kAnyTaps];
}

QV_VECTORIZED void AddWeightedRow(std::span<int32_t> sums, const uint8_t* __restrict samples,
                                  int32_t weight) {
  for (int32_t& sum : sums) sum += *samples++ * weight;
}

}  // namespace

FilterRowLoops ChooseRowLoop(const FilterSamplingData& filter) {
  constexpr auto kTapCounts = std::make_integer_sequence<int32_t, kMaxUnrolledTaps + 1>();
  return filter.IsBlockAverage() ? LoopsFor<BlockAverage>(filter.TapCount(), kTapCounts)
                                 : LoopsFor<WeightedSum>(filter.TapCount(), kTapCounts);
}

void SumColumns(std::span<int32_t> sums, int32_t first_column, Footprint rows, const PlaneDescriptor& channel,
                const IntRect& stored, int32_t taps) {
  const int32_t x0 = std::max(first_column, stored.x0);
  const int32_t x1 = std::min(first_column + static_cast<int32_t>(sums.size()), stored.x1);
  const std::span<int32_t> inside = sums.subspan(x0 - first_column, x1 - x0);
  std::ranges::fill(inside, 0);
  for (int32_t j = 0; j < taps; ++j) {
    AddWeightedRow(inside, channel.At(x0, std::clamp(rows.first + j, stored.y0, stored.y1 - 1)),
                   rows.weights[j]);
  }
  std::ranges::fill(sums.first(x0 - first_column), inside.front());
  std::ranges::fill(sums.subspan(x1 - first_column), inside.back());
}

}  // namespace qv::im
