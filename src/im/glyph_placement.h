#pragma once

#include <cstdint>
#include <span>

#include "runtime/matrix.h"

namespace qv::im {

/// A glyph of a shown string, in user space.
struct GlyphPlacement {
  uint32_t glyph;
  FixedPoint origin;  ///< Where it is drawn, which only in vertical writing is not where the pen is.
  FixedPoint pen_before;
  FixedPoint pen_after;  ///< Character and word spacing included.
};

/// Glyphs in the order in which they were shown. It is a view: the records lie in an arena.
using GlyphPlacementList = std::span<const GlyphPlacement>;

}  // namespace qv::im
