#pragma once

#include "fonts/charstring_interpreter.h"
#include "resources/font_data.h"

namespace qv::fonts::substitution {

/// A glyph's four masters. They span a square, u from thin to bold and v from narrow to wide, over which
/// stem and advance are bilinear.
struct DesignSpace {
  resources::PerMaster<Fixed16_16> stems;
  resources::PerMaster<Fixed16_16> advances;
  resources::GlyphExtension extension;
};

struct GlyphFit {
  parsers::BlendWeights weights;
  /// Below 1 when the blend is wider than wanted, by the factor that makes it fit.
  Fixed16_16 compression;
};

/// The blend that has the stem and the advance. Where the space holds none, the stem comes first.
GlyphFit FitGlyph(const DesignSpace& space, int32_t stem, int32_t advance);

}  // namespace qv::fonts::substitution
