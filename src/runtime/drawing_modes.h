#pragma once

#include <cstdint>

// The choices of the PDF imaging model, which content makes and the layers that draw obey.

namespace qv {

enum class FillRule : uint8_t { NonZero, EvenOdd };

/// Numbered as PDF numbers them.
enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };

/// Numbered as ICC profiles number them.
enum class RenderingIntent : uint8_t { Perceptual, RelativeColorimetric, Saturation, AbsoluteColorimetric };

}  // namespace qv
