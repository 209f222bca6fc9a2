#pragma once

#include "color/icc_color_space.h"

// The darkest lightness that a profile reaches, as L* / 100 and at most 0.5. Both estimates build transforms
// of their own, so they may yield and raise as that does. Data that tells nothing gives 0.

namespace qv::color::color_detail {

/// For colours that come from the profile.
Fixed16_16 SourceBlackPoint(AppContext& ctx, ICCColorSpace& profile, RenderingIntent intent);

/// For colours that go to it. For a printer this is where a ramp of grays, sent there and back, stops getting
/// darker.
Fixed16_16 DestinationBlackPoint(AppContext& ctx, ICCColorSpace& profile, RenderingIntent intent);

}  // namespace qv::color::color_detail
