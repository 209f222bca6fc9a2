// The steps between a profile's device values and its connection space, in either direction.
#pragma once

#include "color/icc_color_space.h"
#include "color/step_chain.h"
#include "color/table_steps.h"

namespace qv::color::color_detail {

enum class Direction : uint8_t { ToPCS, FromPCS };

/// Appends one half of a transform: the steps between a profile's device values and its connection space.
/// They come from the intent's table, else the perceptual one, else the colorants and curves, else any table.
///
/// Raises Malformed when the header or the tags do not allow it. Yields when it reads a large table.
void BuildProfileSteps(StepChain& chain, Direction direction, const ICCColorSpace& profile,
                       RenderingIntent intent, Interpolation interpolation = Interpolation::Simplex);

/// Whether the two halves would only undo each other: the target is RGB, and the source has its gamma and is
/// either gray or has its colorants too.
bool SharesDeviceValues(const ICCColorSpace& source, const ICCColorSpace& target);

}  // namespace qv::color::color_detail
