/*
 * Unpacks a flat list of limits, such as {0, 100, -128, 127} for two components, into one minimum
 * and maximum for each component.
 */
#include "color/color_space.h"

#include "runtime/errors.h"

namespace qv::color {

ColorSpace::ColorSpace(AppContext& ctx, size_t component_count)
    : ctx_(ctx), component_count_(component_count), ranges_(ctx) {}

void ColorSpace::SetRanges(std::span<const Fixed16_16> limits) {
  Require(ctx_, limits.size() == 2 * component_count_);
  ranges_.Resize(component_count_);
  for (size_t i = 0; i < component_count_; ++i) ranges_[i] = {limits[2 * i], limits[2 * i + 1]};
}

}  // namespace qv::color
