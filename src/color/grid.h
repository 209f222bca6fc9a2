// Evenly spaced points from 0 to 1.0, at which tables are sampled, and where a value falls among them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "runtime/fixed.h"

namespace qv::color::color_detail {

/// Point `index` of `count` evenly spaced points from 0 to 1.0.
constexpr Fixed16_16 GridPosition(size_t index, size_t count) {
  return Fixed16_16::FromRaw(static_cast<int32_t>((index << 16) / (count - 1)));
}

/// Where a value falls among `points` evenly spaced points from 0 to 1.0.
struct GridCell {
  /// Beyond either end the last cell serves, and the fraction extrapolates from it.
  GridCell(Fixed16_16 value, size_t points) {
    const Fixed16_16 position = value * static_cast<int32_t>(points - 1);
    index = std::min<size_t>(static_cast<uint32_t>(position.Floor()), points - 2);
    fraction = position - Fixed16_16::FromInt(static_cast<int32_t>(index));
  }

  Fixed16_16 Interpolate(Fixed16_16 low, Fixed16_16 high) const { return low + fraction * (high - low); }

  size_t index;
  Fixed16_16 fraction;
};

}  // namespace qv::color::color_detail
