/*
 * Samples a resampling kernel at evenly spaced sub-pixel positions and keeps the weights as
 * integers, one row of taps after another. Both ends of the way between two pixels have a row,
 * hence one row more than the phase count.
 */
#include "im/tap_table.h"

#include <algorithm>
#include <array>
#include <span>

namespace qv::im {
namespace {

constexpr int32_t kMinPhases = 2;
constexpr int32_t kMaxPhases = 32;

void NormaliseWeights(std::span<Fixed16_16> weights) {
  Fixed16_16 sum;
  for (const Fixed16_16 weight : weights) sum += weight;
  // A row that sums to zero stays as it is, since it cannot be divided by its sum.
  if (sum == 0_fx) return;
  const Fixed16_16 factor = 1_fx / sum;
  for (Fixed16_16& weight : weights) weight = weight * factor;
}

int32_t QuantiseWeight(Fixed16_16 weight) { return (weight * Fixed16_16::FromInt(1 << kWeightBits)).Round(); }

}  // namespace

int32_t PhaseCount(Fixed16_16 scale) {
  const int32_t count =
      std::max(kMinPhases, (std::min(scale, 1_fx) * Fixed16_16::FromInt(kMaxPhases)).Round());
  // Rounds an odd count up: a scale of 0.16 gives 5 and so 6, while 1 or more gives 32.
  return count + count % 2;
}

TapTable::TapTable(const FilterSamplingData& data, TransientHeap& heap)
    : tap_count_(data.TapCount()),
      phase_count_(data.IsBlockAverage() ? 0 : PhaseCount(data.scale)),
      weights_(heap.NewArray<int32_t>(static_cast<size_t>(tap_count_ * (phase_count_ + 1))).data()) {
  if (data.IsBlockAverage()) {
    std::fill_n(weights_, tap_count_, 1);
    return;
  }
  // A reduction stretches the kernel, so that it takes in every source pixel.
  const Fixed16_16 shrink = std::min(data.scale, 1_fx);
  std::array<Fixed16_16, kMaxFilterTaps> storage;
  const std::span<Fixed16_16> row(storage.data(), static_cast<size_t>(tap_count_));
  for (int32_t phase = 0; phase <= phase_count_; ++phase) {
    const Fixed16_16 fraction = Fixed16_16::FromInt(phase) / Fixed16_16::FromInt(phase_count_);
    // The first tap's distance from the sample. Four taps lie at -1, 0, 1 and 2 at phase 0, and at
    // -2, -1, 0 and 1 at the last.
    Fixed16_16 distance = 1_fx - Fixed16_16::FromInt(tap_count_) * 0.5_fx - fraction;
    for (Fixed16_16& weight : row) {
      weight = data.kernel(distance * shrink) * shrink;
      distance += 1_fx;
    }
    NormaliseWeights(row);
    std::ranges::transform(row, weights_ + phase * tap_count_, QuantiseWeight);
  }
}

}  // namespace qv::im
