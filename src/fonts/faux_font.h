// A substitute for a font that is not embedded, blended from built-in masters to its measures.
#pragma once

#include "fonts/cff.h"
#include "fonts/font_descriptor.h"
#include "resources/font_data.h"

namespace qv::fonts::substitution {

/// The ligatures that a substitute draws from their letters, the masters having none. Their glyphs follow the
/// masters'.
inline constexpr std::string_view kLigatureNames[] = {"ff", "ffi", "ffl"};
inline constexpr uint32_t kLigatureCount = std::size(kLigatureNames);
using LigatureWidths = std::array<uint16_t, kLigatureCount>;

/// Stands in for a font that is not embedded. It blends each glyph of a built-in master font, sans or serif,
/// to the stem of the missing font and to the glyph's own advance, so that lines keep their colour and
/// length.
class FauxFont final : public parsers::CFF {
 public:
  /// A glyph of width 0 is blank. Without `ligature_widths` the ligatures are.
  FauxFont(AppContext& ctx, const FontDescriptor& descriptor, const resources::GlyphWidths& widths,
           const LigatureWidths& ligature_widths = {});

  Matrix GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) override;
  Matrix GetTextSpaceOutline(PathPoints& path, uint32_t glyph, const Matrix& to_device) override;
  GlyphNames GetGlyphNames() override { return resources::kMasterGlyphNames; }
  GlyphNames GetBuiltInEncoding() override { return resources::kStandardNames; }
  size_t MemorySize() const override { return CFF::MemorySize() + sizeof(*this) - sizeof(CFF); }

 private:
  struct Family;

  FauxFont(AppContext& ctx, const Family& family, const FontDescriptor& descriptor,
           const resources::GlyphWidths& widths, const LigatureWidths& ligature_widths);

  /// The master glyph, and the scale, that stand for a glyph.
  std::pair<uint32_t, Fixed16_16> Drawn(uint32_t glyph) const;
  /// Append a glyph in the master's units, fitted, and return the shape that then takes it to glyph units.
  Matrix AppendFitted(PathPoints& path, uint32_t glyph);
  Matrix AppendLigature(PathPoints& path, uint32_t ligature);
  void Thicken(PathPoints& path, PathPoints::Cursor first, Fixed16_16 scale) const;

  const resources::MasterMetrics& metrics_;
  resources::GlyphWidths widths_;
  LigatureWidths ligature_widths_;
  /// The stem that the masters are blended to, and what a broader pen adds to it.
  int32_t stem_;
  int32_t pen_;
  bool capitals_only_;
  Fixed16_16 slant_;
  /// What brings the master's capitals and its lowercase letters down to the font's.
  Fixed16_16 capital_scale_;
  Fixed16_16 lowercase_scale_;
};

}  // namespace qv::fonts::substitution
