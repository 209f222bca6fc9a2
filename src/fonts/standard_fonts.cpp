#include "fonts/standard_fonts.h"

#include "fonts/faux_font.h"
#include "runtime/new.h"

namespace qv::fonts {
namespace {

using enum StandardFont;

constexpr std::pair<std::string_view, StandardFont> kNames[] = {
    {"Courier", Courier},
    {"CourierNew", Courier},
    {"Courier-Bold", CourierBold},
    {"CourierNew,Bold", CourierBold},
    {"Courier-Oblique", CourierOblique},
    {"CourierNew,Italic", CourierOblique},
    {"Courier-BoldOblique", CourierBoldOblique},
    {"CourierNew,BoldItalic", CourierBoldOblique},
    {"Helvetica", Helvetica},
    {"Arial", Helvetica},
    {"Helvetica-Bold", HelveticaBold},
    {"Arial,Bold", HelveticaBold},
    {"Helvetica-Oblique", HelveticaOblique},
    {"Arial,Italic", HelveticaOblique},
    {"Helvetica-BoldOblique", HelveticaBoldOblique},
    {"Arial,BoldItalic", HelveticaBoldOblique},
    {"Times-Roman", TimesRoman},
    {"TimesNewRoman", TimesRoman},
    {"TimesNewRomanPSMT", TimesRoman},
    {"Times-Bold", TimesBold},
    {"TimesNewRoman,Bold", TimesBold},
    {"Times-Italic", TimesItalic},
    {"TimesNewRoman,Italic", TimesItalic},
    {"Times-BoldItalic", TimesBoldItalic},
    {"TimesNewRoman,BoldItalic", TimesBoldItalic},
    {"Symbol", Symbol},
    {"ZapfDingbats", ZapfDingbats},
};

struct LatinFont {
  FontDescriptor descriptor;
  const resources::GlyphWidths& widths;
};

constexpr uint32_t kCourierFlags = kNonsymbolic | kSerif | kFixedPitch;
constexpr uint32_t kHelveticaFlags = kNonsymbolic;
constexpr uint32_t kTimesFlags = kNonsymbolic | kSerif;

/// In the order of `StandardFont`. The stems are the published vertical stems (StdVW) of the standard fonts.
constexpr LatinFont kLatinFonts[] = {
    {{kCourierFlags, 51, 434, 0}, resources::kCourierWidths},
    {{kCourierFlags | kForceBold, 106, 434, 0}, resources::kCourierWidths},
    {{kCourierFlags | kItalic, 51, 434, -11}, resources::kCourierWidths},
    {{kCourierFlags | kItalic | kForceBold, 106, 434, -11}, resources::kCourierWidths},
    {{kHelveticaFlags, 88, 532, 0}, resources::kHelveticaWidths},
    {{kHelveticaFlags | kForceBold, 140, 532, 0}, resources::kHelveticaBoldWidths},
    {{kHelveticaFlags | kItalic, 88, 532, -12}, resources::kHelveticaWidths},
    {{kHelveticaFlags | kItalic | kForceBold, 140, 532, -12}, resources::kHelveticaBoldWidths},
    {{kTimesFlags, 84, 450, 0}, resources::kTimesRomanWidths},
    {{kTimesFlags | kForceBold, 139, 461, 0}, resources::kTimesBoldWidths},
    {{kTimesFlags | kItalic, 76, 441, -15}, resources::kTimesItalicWidths},
    {{kTimesFlags | kItalic | kForceBold, 121, 462, -15}, resources::kTimesBoldItalicWidths},
};

}  // namespace

StandardFont StandardFontIndex(std::string_view base_font) {
  for (const auto& [name, font] : kNames) {
    if (name == base_font) return font;
  }
  return None;
}

SharedRef<Font> MakeStandardFont(AppContext& ctx, StandardFont font) {
  switch (font) {
    case Symbol: return New<parsers::CFF>(ctx, New<data_io::RawDataStore>(ctx, resources::SymbolFont()));
    case ZapfDingbats:
      return New<parsers::CFF>(ctx, New<data_io::RawDataStore>(ctx, resources::ZapfDingbatsFont()));
    case None: return nullptr;
    default: break;
  }
  const LatinFont& latin = kLatinFonts[static_cast<size_t>(font)];
  return New<substitution::FauxFont>(ctx, latin.descriptor, latin.widths);
}

const FontDescriptor& StandardFontDescriptor(StandardFont font) {
  return kLatinFonts[static_cast<size_t>(font)].descriptor;
}

int32_t RegularStemOf(uint32_t flags) {
  if (flags & kFixedPitch) return StandardFontDescriptor(Courier).stem_v;
  if (flags & kSerif) return StandardFontDescriptor(flags & kItalic ? TimesItalic : TimesRoman).stem_v;
  return StandardFontDescriptor(Helvetica).stem_v;
}

const resources::GlyphWidths& StandardFontWidths(StandardFont font) {
  switch (font) {
    case Symbol: return resources::kSymbolWidths;
    case ZapfDingbats: return resources::kZapfDingbatsWidths;
    default: return kLatinFonts[static_cast<size_t>(font)].widths;
  }
}

}  // namespace qv::fonts
