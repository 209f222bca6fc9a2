#pragma once

#include <cstddef>

#include "color/color_space.h"
#include "pdf/content/function.h"

namespace qv::pdf::pdfcolor {

/// A space of named inks, shown as the colour of `alternate` that the tint transform gives for their tints. A
/// Separation space is one with a single ink.
///
/// Raises Malformed when there is no ink, when the transform wants more inputs than there are inks, and when
/// its outputs are not the alternate's components.
color::ColorSpaceRef MakeDeviceNColorSpace(AppContext& ctx, size_t colorant_count,
                                           const color::ColorSpaceRef& alternate,
                                           const content::FunctionHandle& tint_transform);

/// The space of the colorant All, whose tint goes to every ink of the target, or darkens every light.
color::ColorSpaceRef MakeSeparationAllColorSpace(AppContext& ctx, const color::ColorSpaceRef& alternate);

}  // namespace qv::pdf::pdfcolor
