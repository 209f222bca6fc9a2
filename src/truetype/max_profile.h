#pragma once

#include <algorithm>
#include <cstdint>

namespace qv::truetype {

/// The 'maxp' table: what the font promises not to exceed. Every array is sized by it and no slack is given.
struct TTMaxProfile {
  uint16_t glyphs = 0;
  uint16_t points = 0;
  uint16_t contours = 0;
  uint16_t composite_points = 0;
  uint16_t composite_contours = 0;
  uint16_t zones = 0;
  uint16_t twilight_points = 0;
  uint16_t storage = 0;
  uint16_t function_definitions = 0;
  uint16_t instruction_definitions = 0;
  uint16_t stack_elements = 0;
  uint16_t instruction_bytes = 0;
  uint16_t component_elements = 0;
  uint16_t component_depth = 0;

  uint16_t PointsOfAnyGlyph() const { return std::max(points, composite_points); }
  uint16_t ContoursOfAnyGlyph() const { return std::max(contours, composite_contours); }
};

}  // namespace qv::truetype
