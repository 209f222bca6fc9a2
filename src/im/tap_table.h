// The weights of a resampling kernel's taps at each sub-pixel position.
#pragma once

#include <cstdint>

#include "im/filter_kernels.h"
#include "runtime/transient_heap.h"

namespace qv::im {

/// Weights are multiples of 1/2048, which lets a sum over both axes of 8-bit samples fit 32 bits.
inline constexpr int kWeightBits = 11;

/// Into how many steps the way from one source pixel to the next is divided. It is even, and at most 32.
int32_t PhaseCount(Fixed16_16 scale);

/// The weights of a kernel's taps at each sub-pixel position. Kernels and scales are the same along both
/// axes, so one table serves for both. It lives in an arena. A block average has one phase, and weights of 1.
///
/// A sample's footprint is the n pixels nearest to it. At phase 0 the sample lies half a pixel before the
/// middle of its footprint, at the last phase half a pixel after.
class TapTable {
 public:
  TapTable(const FilterSamplingData& data, TransientHeap& heap);

  int32_t TapCount() const { return tap_count_; }

  /// The weights at the phase nearest to `fraction`, which runs from 0 at the first to 1 at the last.
  const int32_t* Weights(Fixed16_16 fraction) const {
    return weights_ + tap_count_ * Fixed16_16::FromRaw(fraction.raw * phase_count_).Round();
  }

 private:
  int32_t tap_count_;
  int32_t phase_count_;
  int32_t* weights_;
};

}  // namespace qv::im
