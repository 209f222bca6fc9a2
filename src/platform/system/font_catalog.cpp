#include "platform/system/font_catalog.h"

#include <algorithm>

namespace platform {
namespace {

struct Repertoire {
  const char* language;
  /// Characters that any font for the charset has. Fontconfig's own test fails a font for one rare character.
  std::u16string_view samples;
};

Repertoire RepertoireOf(Charset charset) {
  switch (charset) {
    case Charset::ShiftJIS: return {"ja", u"あア日働"};
    case Charset::Hangeul: return {"ko", u"한글"};
    case Charset::GB2312: return {"zh-cn", u"汉语们"};
    case Charset::ChineseBig5: return {"zh-tw", u"漢體們"};
    case Charset::Default: break;
  }
  return {"en", u"Aa"};
}

const char* GenericFamilyOf(std::string_view face) {
  const bool has_serifs = face == "MS Mincho" || face == "SimSun" || face == "MingLiU" || face == "Batang";
  return has_serifs ? "serif" : "sans-serif";
}

const FcChar8* AsText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

}  // namespace

FontCatalog::FontCatalog() {
  if (fontconfig_.IsComplete() && free_type_.IsComplete() && free_type_.FT_Init_FreeType(&library_) == 0) {
    config_ = fontconfig_.FcInitLoadConfigAndFonts();
  }
}

FontCatalog::~FontCatalog() {
  for (FcFontSet* set : font_sets_) fontconfig_.FcFontSetDestroy(set);
  if (config_) fontconfig_.FcConfigDestroy(config_);
  if (library_) free_type_.FT_Done_FreeType(library_);
}

FT_Face FontCatalog::FaceWith(std::string_view face, Charset charset, char16_t character) {
  for (FcPattern* font : Candidates(face, charset)) {
    if (!Has(font, character)) continue;
    if (FT_Face opened = Open(font)) return opened;
  }
  return nullptr;
}

const std::vector<FcPattern*>& FontCatalog::Candidates(std::string_view face, Charset charset) {
  const auto [entry, is_new] = candidates_.try_emplace({std::string(face), charset});
  if (is_new && config_) {
    const Repertoire repertoire = RepertoireOf(charset);
    std::vector<FcPattern*> fonts = SortedOutlineFonts(entry->first.first, repertoire.language);
    const auto covering = std::find_if(fonts.begin(), fonts.end(), [&](FcPattern* font) {
      return std::all_of(repertoire.samples.begin(), repertoire.samples.end(),
                         [&](char16_t sample) { return Has(font, sample); });
    });
    if (covering != fonts.end()) {
      std::rotate(fonts.begin(), covering, covering + 1);
      entry->second = std::move(fonts);
    }
  }
  return entry->second;
}

std::vector<FcPattern*> FontCatalog::SortedOutlineFonts(const std::string& face, const char* language) {
  FcPattern* wanted = fontconfig_.FcPatternCreate();
  if (!wanted) return {};
  fontconfig_.FcPatternAddString(wanted, FC_FAMILY, AsText(face.c_str()));
  fontconfig_.FcPatternAddString(wanted, FC_FAMILY, AsText(GenericFamilyOf(face)));
  fontconfig_.FcPatternAddString(wanted, FC_LANG, AsText(language));
  fontconfig_.FcPatternAddBool(wanted, FC_OUTLINE, FcTrue);
  fontconfig_.FcConfigSubstitute(config_, wanted, FcMatchPattern);
  fontconfig_.FcDefaultSubstitute(wanted);
  FcResult result;
  FcFontSet* set = fontconfig_.FcFontSort(config_, wanted, FcFalse, nullptr, &result);
  fontconfig_.FcPatternDestroy(wanted);
  if (!set) return {};
  font_sets_.push_back(set);

  std::vector<FcPattern*> fonts(set->fonts, set->fonts + set->nfont);
  std::erase_if(fonts, [&](FcPattern* font) {
    FcBool has_outlines = FcFalse;
    fontconfig_.FcPatternGetBool(font, FC_OUTLINE, 0, &has_outlines);
    return !has_outlines;
  });
  return fonts;
}

bool FontCatalog::Has(FcPattern* font, char16_t character) const {
  FcCharSet* characters = nullptr;
  return fontconfig_.FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
         fontconfig_.FcCharSetHasChar(characters, character);
}

FT_Face FontCatalog::Open(FcPattern* font) {
  const auto [entry, is_new] = faces_.try_emplace(font, nullptr);
  FcChar8* path = nullptr;
  if (is_new && fontconfig_.FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
    int index = 0;
    fontconfig_.FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if (free_type_.FT_New_Face(library_, reinterpret_cast<char*>(path), index, &face) == 0)
      entry->second = face;
  }
  return entry->second;
}

}  // namespace platform
