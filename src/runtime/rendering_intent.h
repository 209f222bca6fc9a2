#pragma once

#include <cstdint>

namespace qv {

/// What to preserve of a colour that the display cannot show. Content records it, colour management obeys it.
enum class RenderingIntent : uint8_t { Perceptual, RelativeColorimetric, Saturation, AbsoluteColorimetric };

}  // namespace qv
