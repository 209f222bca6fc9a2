// A glyph or a component as the font describes it, with its metrics and its placement.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/matrix.h"
#include "truetype/instance_state.h"

namespace qv::truetype {

/// A glyph's metrics in one writing direction, in font units.
struct TTMetrics {
  int16_t advance = 0;
  int16_t bearing = 0;
};

/// Where a component goes in its parent.
struct TTPlacement {
  Matrix matrix;

  /// An offset in font units, or else the numbers of a point of the parent and of the component's point that
  /// is to lie on it.
  TTPoint arguments;
  bool arguments_are_offset = true;

  bool round_offset = false;
  bool scale_offset = false;
  bool use_my_metrics = false;
};

/// A glyph or a component as the font describes it. A whole tree is read before any of it is hinted, because
/// reading may yield and hinting must not.
struct TTGlyphNode {
  uint16_t glyph = 0;
  int16_t x_min = 0;
  int16_t y_max = 0;
  TTMetrics horizontal;
  TTMetrics vertical;
  Bytecode instructions;

  // A simple glyph's outline.
  std::span<const TTPoint> points;
  std::span<const uint8_t> flags;
  std::span<const uint16_t> contour_ends;

  // A composite glyph has at least one component.
  TTGlyphNode* first_component = nullptr;
  TTGlyphNode* next_component = nullptr;
  TTPlacement placement;
};

}  // namespace qv::truetype
