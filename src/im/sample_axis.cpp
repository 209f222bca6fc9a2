/*
 * Converts an axis's origin and steps to fixed point once, so that each lookup needs only integer
 * arithmetic.
 */
#include "im/sample_axis.h"

#include <cmath>

namespace qv::im {
namespace {

// With these bounds, and 16 bits for a device coordinate, a position cannot overflow.
constexpr double kLargestStep = 0x1p16;
constexpr double kLargestOrigin = 0x1p32;

int64_t ToPosition(double pixels, double limit) {
  // NaN would pass through the clamp, so it is caught first.
  return std::isnan(pixels) ? 0 : std::llround(std::clamp(pixels, -limit, limit) * SampleAxis::kOnePixel);
}

}  // namespace

SampleAxis::SampleAxis(double origin, double per_column, double per_row, int32_t first, int32_t end)
    : origin_(ToPosition(origin, kLargestOrigin)),
      per_column_(ToPosition(per_column, kLargestStep)),
      per_row_(ToPosition(per_row, kLargestStep)),
      lowest_(first * kOnePixel),
      highest_(std::max(lowest_, end * kOnePixel - 1)) {}

void SampleAxis::Tile(int32_t first, int32_t end, Fixed16_16 step) {
  period_ = int64_t{step.raw} << (kFractionBits - Fixed16_16::kFractionBits);
  // For pixels [0, 10) and a step of 12 the gap is 2, so the period starts at -1; position 11.5
  // wraps to -0.5 and is held to 0.
  const int64_t gap = std::max<int64_t>(0, period_ - (int64_t{end} - first) * kOnePixel);
  period_start_ = first * kOnePixel - gap / 2;
}

}  // namespace qv::im
