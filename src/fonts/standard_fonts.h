#pragma once

#include "fonts/font.h"
#include "fonts/font_descriptor.h"
#include "resources/font_data.h"

// The fonts that a document may use by name alone.
namespace qv::fonts {

enum class StandardFont {
  Courier,
  CourierBold,
  CourierOblique,
  CourierBoldOblique,
  Helvetica,
  HelveticaBold,
  HelveticaOblique,
  HelveticaBoldOblique,
  TimesRoman,
  TimesBold,
  TimesItalic,
  TimesBoldItalic,
  Symbol,
  ZapfDingbats,
  None,
};

/// The standard font that a BaseFont names, by its own name or that of its common equivalent.
StandardFont StandardFontIndex(std::string_view base_font);

/// Null for `None`.
SharedRef<Font> MakeStandardFont(AppContext& ctx, StandardFont font);

/// What `MakeStandardFont` fits its substitute to, for the twelve Latin fonts from `Courier` to
/// `TimesBoldItalic`.
const FontDescriptor& StandardFontDescriptor(StandardFont font);

/// The stem of the regular face among the standard fonts of a substitute's kind: Courier for a fixed-pitch
/// font, Times-Roman or Times-Italic for a serif one, Helvetica for the rest.
int32_t RegularStemOf(uint32_t flags);

/// The advances of the glyphs of what `MakeStandardFont` gives, which must not be null.
const resources::GlyphWidths& StandardFontWidths(StandardFont font);

}  // namespace qv::fonts
