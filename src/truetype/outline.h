#pragma once

#include "runtime/packed_point.h"
#include "truetype/glyph_element.h"

namespace qv::truetype {

/// Appends the current points of an element's quadratic contours to a path, as lines and cubic curves in
/// pixels. A contour of one or two points has no area and gives only a close.
void ConvertOutline(const TTGlyphElement& element, PathPoints& path);

}  // namespace qv::truetype
