/*
 * Applies a separable kernel to one channel, a run of samples at a time. ChooseRowLoop picks a
 * pair of loops by kernel shape and tap count. One loop works across column sums that SumColumns
 * must have filled beforehand for the same source rows; the other sums a whole square of pixels
 * for each sample. WeightedSum and BlockAverage supply the arithmetic, and rounding happens once,
 * in their Finish.
 */
#include "im/filter_row_loops.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "im/tap_table.h"
#include "runtime/vectorize.h"

namespace qv::im {
namespace {

// LoopsFor builds one pair of loops for each count from 0 to this, where 0 stands for the loop of
// variable length.
constexpr int32_t kMaxUnrolledTaps = 8;

/// As a number of taps: whatever the caller says.
constexpr int32_t kAnyTaps = 0;

// Sums over both axes are unsigned so that the very sharpest kernels wrap, rather than overflow.

struct WeightedSum {
  // Unsigned products keep the same low 32 bits as signed ones, so negative weights come out right
  // once Finish casts the sum back.
  static uint32_t Weigh(int32_t value, const int32_t* weights, int32_t tap) {
    return static_cast<uint32_t>(value) * static_cast<uint32_t>(weights[tap]);
  }

  /// Negative lobes can carry a sum outside the range of a sample.
  static uint8_t Finish(uint32_t sum, int32_t /*taps*/) {
    // A sum has been multiplied by a weight twice, once for each axis, so it carries the weights'
    // fraction bits twice. Half a unit is added before the shift to round to nearest.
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
    // A block average has no scaled weights to shift out; it divides by the number of pixels in
    // the square. For 3 taps and a sum of 1000, (1000 + 4) / 9 gives 111.
    const auto area = static_cast<uint32_t>(taps * taps);
    return static_cast<uint8_t>((sum + area / 2) / area);
  }
};

/// Eight taps, which is what every pattern is filtered with, are one vector.
constexpr int32_t kVectorTaps = 8;
using Lanes = uint32_t __attribute__((vector_size(kVectorTaps * sizeof(uint32_t))));
using HalfLanes = uint32_t __attribute__((vector_size(sizeof(Lanes) / 2)));

// The helpers are always inlined, so that they are built for their caller's instruction set.

/// The sum along one axis.
template <typename Filter, int32_t kTaps>
[[gnu::always_inline]] inline uint32_t SumLine(const void* values, const int32_t* weights, int32_t taps) {
  // This path does not call Filter::Weigh but multiplies by the stored weights, so a block average
  // depends on its weights being 1 here.
  if constexpr (kTaps == kVectorTaps) {
    Lanes products, factors;
    // The copies allow any alignment, and let the values be either signed sums or a vector of
    // unsigned ones.
    std::memcpy(&products, values, sizeof products);
    std::memcpy(&factors, weights, sizeof factors);
    products *= factors;
    // Folds eight lanes to four, two and one: 1 to 8 become 6, 8, 10, 12, then 16 and 20, then 36.
    HalfLanes sum = __builtin_shufflevector(products, products, 0, 1, 2, 3) +
                    __builtin_shufflevector(products, products, 4, 5, 6, 7);
    sum += __builtin_shufflevector(sum, sum, 2, 3, 0, 1);
    sum += __builtin_shufflevector(sum, sum, 1, 0, 3, 2);
    return sum[0];
  } else {
    uint32_t sum = 0;
    for (int32_t i = 0; i < taps; ++i)
      sum += Filter::Weigh(static_cast<const int32_t*>(values)[i], weights, i);
    return sum;
  }
}

/// The sum over the square whose first sample is at `corner`.
template <typename Filter, int32_t kTaps>
[[gnu::always_inline]] inline uint32_t SumSquare(const uint8_t* corner, ptrdiff_t row_stride,
                                                 const int32_t* x_weights, const int32_t* y_weights,
                                                 int32_t taps) {
  if constexpr (kTaps == kVectorTaps) {
    // Weighs all eight columns vertically first and then once across. The plain branch goes row by
    // row, but wrapping arithmetic gives the same sum in either order.
    Lanes columns{};
    for (int32_t j = 0; j < kTaps; ++j) {
      const uint8_t* p = corner + j * row_stride;
      columns += Lanes{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]} * static_cast<uint32_t>(y_weights[j]);
    }
    return SumLine<Filter, kTaps>(&columns, x_weights, taps);
  } else {
    uint32_t sum = 0;
    for (int32_t j = 0; j < taps; ++j) {
      uint32_t line = 0;
      for (int32_t i = 0; i < taps; ++i) line += Filter::Weigh(corner[j * row_stride + i], x_weights, i);
      sum += Filter::Weigh(static_cast<int32_t>(line), y_weights, j);
    }
    return sum;
  }
}

// The slow path for a square that sticks out of the raster: each tap is clamped on its own. With
// columns 0 to 9 stored, four taps from -2 read columns 0, 0, 0 and 1. The raster must not be
// empty, since std::clamp needs ordered limits.
template <typename Filter>
[[gnu::noinline]] uint32_t SumSquareAtEdge(Footprint column, Footprint row, const PlaneDescriptor& channel,
                                           const IntRect& stored, int32_t taps) {
  uint32_t sum = 0;
  for (int32_t j = 0; j < taps; ++j) {
    const uint8_t* samples = channel.At(stored.x0, std::clamp(row.first + j, stored.y0, stored.y1 - 1));
    uint32_t line = 0;
    for (int32_t i = 0; i < taps; ++i) {
      line += Filter::Weigh(samples[std::clamp(column.first + i, stored.x0, stored.x1 - 1) - stored.x0],
                            column.weights, i);
    }
    sum += Filter::Weigh(static_cast<int32_t>(line), row.weights, j);
  }
  return sum;
}

template <typename Filter, int32_t kTaps>
QV_VECTORIZED void FilterAcrossSums(uint8_t* out, std::span<const Footprint> columns, const int32_t* sums,
                                    int32_t first_column, int32_t taps) {
  // Replaces the argument by the constant, so that the compiler can unroll the loops over the
  // taps.
  if (kTaps != kAnyTaps) taps = kTaps;
  for (const Footprint column : columns) {
    *out++ = Filter::Finish(
        SumLine<Filter, kTaps>(sums + (column.first - first_column), column.weights, taps), taps);
  }
}

template <typename Filter, int32_t kTaps>
QV_VECTORIZED void FilterOverSquares(uint8_t* __restrict out, std::span<const Footprint> columns,
                                     const Footprint* rows, const PlaneDescriptor& channel,
                                     const IntRect& stored, int32_t taps) {
  if (kTaps != kAnyTaps) taps = kTaps;
  // The first taps from which a whole square fits. Columns 0 to 99 with 4 taps allow 0 to 96, as
  // 96 + 3 = 99. In a raster narrower than the kernel none fits, and each sample takes the edge
  // path.
  const IntRect corners{stored.x0, stored.y0, stored.x1 - taps + 1, stored.y1 - taps + 1};
  const uint8_t* origin = channel.At(stored.x0, stored.y0);
  const ptrdiff_t row_stride = channel.layout.row_stride;
  for (const Footprint column : columns) {
    const Footprint row = *rows++;
    uint32_t sum;
    if (corners.Contains(IntPoint{column.first, row.first})) [[likely]] {
      const uint8_t* corner = origin + (row.first - corners.y0) * row_stride + (column.first - corners.x0);
      sum = SumSquare<Filter, kTaps>(corner, row_stride, column.weights, row.weights, taps);
    } else {
      sum = SumSquareAtEdge<Filter>(column, row, channel, stored, taps);
    }
    *out++ = Filter::Finish(sum, taps);
  }
}

template <typename Filter, int32_t... kTaps>
FilterRowLoops LoopsFor(int32_t taps, std::integer_sequence<int32_t, kTaps...>) {
  const FilterRowLoops loops[] = {{FilterAcrossSums<Filter, kTaps>, FilterOverSquares<Filter, kTaps>}...};
  // The table index is the tap count itself, which holds because the sequence starts at 0. Nine
  // taps or more take entry 0.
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
  // Only columns that are stored get summed. At least one must be, or `inside` is empty and has no
  // front or back to copy below.
  const int32_t x0 = std::max(first_column, stored.x0);
  const int32_t x1 = std::min(first_column + static_cast<int32_t>(sums.size()), stored.x1);
  const std::span<int32_t> inside = sums.subspan(x0 - first_column, x1 - x0);
  // Rows are added onto what is there, so sums left from an earlier row have to go first.
  std::ranges::fill(inside, 0);
  for (int32_t j = 0; j < taps; ++j) {
    AddWeightedRow(inside, channel.At(x0, std::clamp(rows.first + j, stored.y0, stored.y1 - 1)),
                   rows.weights[j]);
  }
  // Columns beyond an edge would read the edge pixel in each row, so their sums equal the edge
  // column's. With first_column -2 and storage from 0, the first two sums copy the third.
  std::ranges::fill(sums.first(x0 - first_column), inside.front());
  std::ranges::fill(sums.subspan(x1 - first_column), inside.back());
}

}  // namespace qv::im
