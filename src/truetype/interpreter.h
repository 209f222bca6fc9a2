#pragma once

#include <cstdint>
#include <span>

#include "truetype/error.h"
#include "truetype/glyph_element.h"
#include "truetype/instance_state.h"

// The bytecode interpreter. It never allocates, raises or yields, and every program ends within a fixed
// budget of work. A program that fails leaves in place what it has changed so far.

namespace qv::truetype {

/// Runs 'fpgm', which defines the font's functions; once for a font.
TTError TTRunFontProgram(TTInstanceState& instance, Bytecode program, TTGlyphElement& glyph);

/// Scales the font's control values to the instance's size and runs 'prep', whose graphics state becomes the
/// default of the glyph programs; once for each size.
TTError TTRunPreProgram(TTInstanceState& instance, Bytecode program, std::span<const int16_t> control_values,
                        TTGlyphElement& glyph);

/// Which coordinates tell a program the glyph's designed shape.
enum class TTReferences : uint8_t {
  FontUnits,  ///< The most precise, but only a simple glyph at the instance's own size has them.
  Unhinted,
};

/// Runs a glyph's instructions on its points, which must be followed by the phantom points.
TTError TTRunGlyphProgram(TTInstanceState& instance, Bytecode program, TTGlyphElement& glyph,
                          TTReferences references);

}  // namespace qv::truetype
