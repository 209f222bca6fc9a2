#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/fixed.h"

namespace qv::im {

/// Along one axis of a raster, where each device pixel takes its sample. Positions are in the raster's
/// pixels, with `kFractionBits` bits of fraction; device coordinates must be within the range of 16.16.
class SampleAxis {
 public:
  static constexpr int kFractionBits = 28;
  static constexpr int64_t kOnePixel = int64_t{1} << kFractionBits;

  /// Device pixel (x, y) lies at origin + x·per_column + y·per_row, held to the pixels [first, end).
  SampleAxis(double origin, double per_column, double per_row, int32_t first, int32_t end);

  /// Repeats the pixels [first, end) every `step`. A gap between two tiles is split between the margins on
  /// either side, so that both tiles fade into it.
  void Tile(int32_t first, int32_t end, Fixed16_16 step);

  int64_t Position(int32_t x, int32_t y) const {
    int64_t position = origin_ + x * per_column_ + y * per_row_;
    if (period_ > 0) {
      const int64_t phase = (position - period_start_) % period_;
      position = period_start_ + (phase < 0 ? phase + period_ : phase);
    }
    return std::clamp(position, lowest_, highest_);
  }

  /// The source pixel under a device pixel's centre.
  int32_t Index(int32_t x, int32_t y) const { return static_cast<int32_t>(Position(x, y) >> kFractionBits); }

 private:
  int64_t origin_;
  int64_t per_column_;
  int64_t per_row_;
  int64_t lowest_;
  int64_t highest_;
  int64_t period_ = 0;
  int64_t period_start_ = 0;
};

}  // namespace qv::im
