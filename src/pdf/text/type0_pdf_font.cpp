#include "pdf/text/type0_pdf_font.h"

#include "fonts/character_font.h"
#include "fonts/faux_font.h"
#include "fonts/font_descriptor.h"
#include "fonts/system_font_faces.h"
#include "fonts/win_font.h"
#include "pdf/cmap/cmap_char_code_map.h"
#include "pdf/cmap/compiled/compiled_cmaps.h"
#include "pdf/store/stream_data.h"
#include "pdf/text/base_font_name.h"
#include "pdf/text/cid_collection.h"
#include "pdf/text/substitute_descriptor.h"
#include "pdf/text/type0_glyph_info.h"
#include "runtime/new.h"

namespace qv::pdf::text {
namespace {

using cmap::CMapMode;
using fonts::CIDCollection;

/// Nothing for the name of a CMap that is not built in.
Optional<Type0GlyphInfo::Encoding> ReadEncoding(const store::Object& encoding, CIDCollection collection) {
  AppContext& ctx = encoding.Context();
  if (IsIdentityEncoding(encoding)) return Type0GlyphInfo::Encoding{nullptr, encoding.IsName("Identity-V")};

  CharCodeMapRef map;
  if (!encoding.IsName()) {
    const SharedRef<cmap::CMapCharCodeMap> embedded =
        New<cmap::CMapCharCodeMap>(ctx, data_io::OpenStreamData(encoding), CMapMode::CID);
    // One whose every section is damaged is refused, as a damaged one always was.
    Require(ctx, embedded->MapsAnything());
    map = embedded;
  } else if (const cmap::BuiltInCMap* built_in =
                 cmap::FindBuiltInCMap(collection, encoding.AsName().Text())) {
    map = cmap::FindOrCreateCMap(ctx, *built_in, CMapMode::CID);
  } else {
    return {};
  }
  return Type0GlyphInfo::Encoding{map, map->GetWMode() == 1};
}

bool HasSerifs(const Optional<store::Dictionary>& descriptor) {
  if (!descriptor) return false;
  const store::Object flags = descriptor->Get("Flags");
  return flags.IsInteger() && (flags.AsInteger() & fonts::kSerif);
}

struct GlyphSource {
  /// Null when there is none.
  SharedRef<fonts::Font> program;
  bool shared = false;
};

/// What stands in for a font that is not embedded. A font of the device also changes the walk's glyphs.
GlyphSource FindStandIn(const store::Dictionary& descendant, CIDCollection collection, bool serif,
                        Type0GlyphInfo& walk) {
  AppContext& ctx = descendant.Context();
  const std::string_view base_font = ReadBaseFont(descendant);
  if (fonts::CIDFontFileExists(ctx, base_font)) return {fonts::FindOrCreateCIDFontFile(ctx, base_font), true};

  // The device's fonts know characters, not CIDs.
  const cmap::BuiltInCMap* to_unicode = cmap::FindUCS2CMap(collection);
  if (to_unicode && text_traits_detail::HasSystemFontForCollection(ctx, collection, serif)) {
    using text_traits_detail::WinFont;
    walk.SetCIDToGlyphMap(cmap::FindOrCreateCMap(ctx, *to_unicode, CMapMode::ToUnicode));
    return {New<WinFont>(ctx, WinFont::Style{collection, serif, walk.IsVertical()})};
  }

  for (const std::string_view name : fonts::DefaultCIDFontNames(collection, serif)) {
    if (fonts::CIDFontFileExists(ctx, name)) return {fonts::FindOrCreateCIDFontFile(ctx, name), true};
  }
  return {};
}

/// For a font that nothing else draws: the characters that its ToUnicode gives, Latin ones from a substitute
/// of its description and the others from the device's fonts. None without a ToUnicode stream.
GlyphSource DrawByCharacters(const store::Dictionary& font, const store::Dictionary& descendant,
                             const Optional<store::Dictionary>& descriptor, Type0GlyphInfo& walk) {
  const store::Object to_unicode = font.Get("ToUnicode");
  if (!to_unicode.IsStream()) return {};
  AppContext& ctx = font.Context();
  walk.SetCodeToCharacterMap(
      New<cmap::CMapCharCodeMap>(ctx, data_io::OpenStreamData(to_unicode), CMapMode::ToUnicode));
  const fonts::FontDescriptor described = DescribeSubstitute(descriptor, ReadBaseFont(descendant));
  // The walk gives the advances of W; each Latin glyph keeps the proportions of its standard font.
  const SharedRef<fonts::Font> latin = New<fonts::substitution::FauxFont>(
      ctx, described, fonts::StandardFontWidths(StandardFontLike(described)));
  const bool serif = described.flags & fonts::kSerif;
  return {New<fonts::substitution::CharacterFont>(ctx, latin, serif, walk.IsVertical())};
}

}  // namespace

Type0PDFFont::Type0PDFFont(AppContext& ctx, const store::Dictionary& font) : NormalPDFFont(font) {
  const store::Dictionary descendant = DescendantOf(font);
  // Without a descriptor, nothing is embedded, and the font is drawn as one of its collection.
  const Optional<store::Dictionary> descriptor = descendant.GetOptionalDictionary("FontDescriptor");
  const EmbeddedFont embedded =
      descriptor ? FindEmbeddedFont(*descriptor, descendant, [](fonts::Font&) { return true; })
                 : EmbeddedFont{};
  const store::Dictionary system_info = descendant.GetDictionary("CIDSystemInfo");
  const CIDCollection collection = CIDCollectionIndex(system_info);
  Require(ctx, system_info.Get("Supplement").IsInteger());
  const bool is_truetype = descendant.GetName("Subtype") == "CIDFontType2";

  const Optional<Type0GlyphInfo::Encoding> encoding = ReadEncoding(font.Get("Encoding"), collection);
  if (!encoding) return;
  Owned<Type0GlyphInfo> walk = New<Type0GlyphInfo>(ctx, descendant, *encoding, SpaceCID(collection));
  const store::Object cid_to_gid = descendant.Get("CIDToGIDMap");
  if (is_truetype) Require(ctx, cid_to_gid.IsNull() || cid_to_gid.IsName() || cid_to_gid.IsStream());
  // The codes of a TrueType font that was lost are its glyph numbers, and mean nothing in another font.
  const bool codes_are_lost = is_truetype && embedded.failed && !encoding->cmap && !cid_to_gid.IsStream();

  GlyphSource source;
  if (embedded.program) {
    source = {embedded.program};
  } else if (!codes_are_lost) {
    source = FindStandIn(descendant, collection, HasSerifs(descriptor), *walk);
  }
  if (!source.program) source = DrawByCharacters(font, descendant, descriptor, *walk);
  if (!source.program) return;

  // A program that is not CID-keyed, such as a plain CFF font under a CIDFontType0, numbers its glyphs as a
  // TrueType font does, and other readers map CIDs to them in the same way.
  const bool numbers_glyphs = is_truetype || (embedded.program && embedded.program->GetSelectionKind() !=
                                                                      fonts::SelectionKind::ByCID);
  if (embedded.program && numbers_glyphs && cid_to_gid.IsStream()) walk->ReadCIDToGIDMap(cid_to_gid);
  SetGlyphSource(std::move(walk), source.program, source.shared);
}

}  // namespace qv::pdf::text
