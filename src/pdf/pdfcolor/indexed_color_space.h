#pragma once

#include <cstdint>
#include <span>

#include "color/color_space.h"
#include "pdf/store/object.h"

// A palette of `hival` + 1 colours of `base`, a byte for each component. An index outside it, on either side,
// gives the last colour. Both makers raise Malformed unless `hival` is 0..255 and the look-up table is long
// enough.

namespace qv::pdf::pdfcolor {

color::ColorSpaceRef MakeIndexedColorSpaceFromString(AppContext& ctx, const color::ColorSpaceRef& base,
                                                     int32_t hival, std::span<const uint8_t> lookup);

color::ColorSpaceRef MakeIndexedColorSpaceFromStream(AppContext& ctx, const color::ColorSpaceRef& base,
                                                     int32_t hival, const store::Object& lookup);

}  // namespace qv::pdf::pdfcolor
