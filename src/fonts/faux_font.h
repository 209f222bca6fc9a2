#pragma once

#include "fonts/built_in_data.h"
#include "fonts/cff.h"
#include "fonts/font_descriptor.h"

namespace qv::fonts::substitution {

/// Stands in for a font that is not embedded. It blends each glyph of a built-in master font, sans or serif,
/// to the stem of the missing font and to the glyph's own advance, so that lines keep their colour and
/// length.
class FauxFont final : public parsers::CFF {
 public:
  /// A glyph of width 0 is blank.
  FauxFont(AppContext& ctx, const FontDescriptor& descriptor, const resources::GlyphWidths& widths);

  Matrix GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) override;
  GlyphNames GetGlyphNames() override { return resources::kMasterGlyphNames; }
  GlyphNames GetBuiltInEncoding() override { return resources::kStandardNames; }
  size_t MemorySize() const override { return CFF::MemorySize() + sizeof(*this) - sizeof(CFF); }

 private:
  struct Family;

  FauxFont(AppContext& ctx, const Family& family, const FontDescriptor& descriptor,
           const resources::GlyphWidths& widths);

  const resources::MasterMetrics& metrics_;
  resources::GlyphWidths widths_;
  int32_t stem_;
  bool capitals_only_;
  Fixed16_16 slant_;
  /// What brings the master's capitals and its lowercase letters down to the font's.
  Fixed16_16 capital_scale_;
  Fixed16_16 lowercase_scale_;
};

}  // namespace qv::fonts::substitution
