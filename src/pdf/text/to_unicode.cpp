#include "pdf/text/to_unicode.h"

#include <numeric>

#include "pdf/cmap/compiled/compiled_cmaps.h"
#include "pdf/store/stream_data.h"
#include "pdf/text/cid_collection.h"
#include "pdf/text/encodings.h"
#include "pdf/text/glyph_list.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::text {
namespace {

using cmap::CMapMode;
using resources::CodeCharacters;

class SimpleToUnicodeCharCodeMap final : public CharCodeMap {
 public:
  explicit SimpleToUnicodeCharCodeMap(const CodeCharacters& characters, bool valid = true)
      : characters_(characters), valid_(valid) {}

  CharCodeMapping MapNext(data_io::ByteSpan& text) const override {
    const uint8_t code = text.front();
    text = text.subspan(1);
    return {.value = characters_[code], .is_word_space = code == kSpaceCode};
  }

  bool IsValid() const override { return valid_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  CodeCharacters characters_;
  bool valid_;
};

/// From code to CID by a predefined CMap, and on to Unicode by the collection's.
class Type0ToUnicodeCharCodeMap final : public CharCodeMap {
 public:
  /// `to_cid` is null for the Identity encodings.
  Type0ToUnicodeCharCodeMap(const CharCodeMapRef& to_cid, const CharCodeMapRef& to_unicode)
      : to_cid_(to_cid), to_unicode_(to_unicode) {}

  CharCodeMapping MapNext(data_io::ByteSpan& text) const override {
    if (!to_cid_) return to_unicode_->MapNext(text);
    const CharCodeMapping cid = to_cid_->MapNext(text);
    CharCodeMapping characters = to_unicode_->MapCID(cid.value);
    characters.is_word_space = cid.is_word_space;
    return characters;
  }

  /// Holding the two maps keeps their own cache from evicting them.
  size_t MemorySize() const override {
    return sizeof(*this) + (to_cid_ ? to_cid_->MemorySize() : 0) + to_unicode_->MemorySize();
  }

 private:
  CharCodeMapRef to_cid_;
  CharCodeMapRef to_unicode_;
};

/// Nothing unless the map takes the two bytes for one code.
std::optional<CharCodeMapping> MapPair(const CharCodeMap& map, uint8_t first, uint8_t second) {
  const uint8_t pair[] = {first, second};
  data_io::ByteSpan rest = pair;
  const CharCodeMapping mapping = map.MapNext(rest);
  return rest.empty() ? std::optional(mapping) : std::nullopt;
}

bool HasLongCodes(const CharCodeMap& map) {
  for (size_t first = 0; first < fonts::kCodeCount; ++first) {
    if (MapPair(map, first, 0)) return true;
  }
  return false;
}

/// For a font with codes of one byte whose ToUnicode stream declares codes of two, as many writers' do. The
/// stream may give a code in either length, or only list the exceptions to the font's encoding.
class NarrowedToUnicodeCharCodeMap final : public CharCodeMap {
 public:
  /// `by_encoding` may be null.
  NarrowedToUnicodeCharCodeMap(const CharCodeMapRef& by_stream, const CharCodeMapRef& by_encoding)
      : by_stream_(by_stream), by_encoding_(by_encoding) {}

  CharCodeMapping MapNext(data_io::ByteSpan& text) const override {
    const uint8_t code = text.front();
    text = text.subspan(1);
    CharCodeMapping mapping = MapByte(*by_stream_, code);
    if (IsUnmapped(mapping)) mapping = MapPair(*by_stream_, 0, code).value_or(mapping);
    if (IsUnmapped(mapping) && by_encoding_) mapping = MapByte(*by_encoding_, code);
    mapping.is_word_space = code == kSpaceCode;
    return mapping;
  }

  size_t MemorySize() const override {
    return sizeof(*this) + by_stream_->MemorySize() + (by_encoding_ ? by_encoding_->MemorySize() : 0);
  }

 private:
  static CharCodeMapping MapByte(const CharCodeMap& map, uint8_t code) {
    data_io::ByteSpan text(&code, 1);
    return map.MapNext(text);
  }
  static bool IsUnmapped(const CharCodeMapping& mapping) { return mapping.value == 0 && !mapping.run; }

  CharCodeMapRef by_stream_;
  CharCodeMapRef by_encoding_;
};

CharCodeMapRef MakeIdentityMap(AppContext& ctx, bool valid) {
  CodeCharacters characters;
  std::iota(characters.begin(), characters.end(), 0);
  return New<SimpleToUnicodeCharCodeMap>(ctx, characters, valid);
}

CharCodeMapRef MapByCollection(const store::Dictionary& font) {
  AppContext& ctx = font.Context();
  const store::Object encoding = font.Get("Encoding");
  if (encoding.IsStream()) return MakeInvalidCharCodeMap(ctx);

  const store::Name name = encoding.AsName();
  const fonts::CIDCollection collection =
      CIDCollectionIndex(DescendantOf(font).GetDictionary("CIDSystemInfo"));
  const cmap::BuiltInCMap* to_cid = cmap::FindBuiltInCMap(collection, name.Text());
  const cmap::BuiltInCMap* ucs2 = cmap::FindUCS2CMap(collection);
  if (!ucs2 || !(to_cid || IsIdentityEncoding(name))) return MakeInvalidCharCodeMap(ctx);

  return New<Type0ToUnicodeCharCodeMap>(
      ctx, to_cid ? cmap::FindOrCreateCMap(ctx, *to_cid, CMapMode::CID) : nullptr,
      cmap::FindOrCreateCMap(ctx, *ucs2, CMapMode::ToUnicode));
}

/// Null when the Encoding alone does not tell. A TrueType font finds the glyphs of its Differences by the
/// characters that their names spell too, so those characters are its text.
CharCodeMapRef MapByEncoding(const store::Dictionary& font) {
  const store::Object encoding = font.Get("Encoding");
  const auto character_of = font.Get("Subtype").IsName("TrueType") ? NameCharacter : GlyphListCharacter;
  AppContext& ctx = encoding.Context();
  const CodeCharacters* base = EncodingUnicodeTable(EncodingKindOf(encoding));
  const store::Object differences = encoding.IsNull() || encoding.IsName()
                                        ? store::Object(ctx)
                                        : encoding.AsDictionary().Get("Differences");
  if (!base && !differences.IsArray()) return nullptr;

  CodeCharacters characters = base ? *base : resources::kStandardCharacters;
  if (differences.IsArray()) {
    const CodeCharacters by_code = characters;
    ForEachDifference(differences.AsArray(), [&](size_t code, std::string_view name) {
      Require(ctx, code < characters.size());
      const uint16_t named = character_of(name);
      characters[code] = named ? named : NumberedNameCharacter(name, code, by_code[code]);
    });
  }
  return New<SimpleToUnicodeCharCodeMap>(ctx, characters);
}

/// Null when the stream maps no code, as one whose every section is damaged.
CharCodeMapRef MapByStream(const store::Dictionary& font, const store::Object& stream) {
  AppContext& ctx = font.Context();
  const SharedRef<cmap::CMapCharCodeMap> map =
      New<cmap::CMapCharCodeMap>(ctx, data_io::OpenStreamData(stream), CMapMode::ToUnicode);
  if (!map->MapsAnything()) return nullptr;
  if (font.Get("Subtype").IsName("Type0") || !HasLongCodes(*map)) return map;
  return New<NarrowedToUnicodeCharCodeMap>(ctx, map, MapByEncoding(font));
}

CharCodeMapRef MapByProgram(AppContext& ctx, const PDFFont& font) {
  fonts::Font* program = font.GetFontProgram().Get();
  if (!program) return MakeInvalidCharCodeMap(ctx);
  if (program->GetSelectionKind() == fonts::SelectionKind::ByCmap)
    return MakeIdentityMap(ctx, font.IsSymbolic());

  const TransientHeap::Frame frame(ctx.Arena());
  const fonts::GlyphNames names = program->GetBuiltInEncoding();
  if (names.empty()) return MakeInvalidCharCodeMap(ctx);
  CodeCharacters characters{};
  for (size_t code = 0; code < std::min(names.size(), characters.size()); ++code) {
    const uint16_t named = GlyphListCharacter(names[code]);
    characters[code] = named ? named : NumberedNameCharacter(names[code], code, 0);
  }
  return New<SimpleToUnicodeCharCodeMap>(ctx, characters);
}

}  // namespace

CharCodeMapRef MakeInvalidCharCodeMap(AppContext& ctx) { return MakeIdentityMap(ctx, false); }

CharCodeMapRef MakeToUnicodeCharCodeMap(PDFFontCache& fonts, const store::Dictionary& font) {
  if (const store::Object stream = font.Get("ToUnicode"); stream.IsStream()) {
    if (CharCodeMapRef map = MapByStream(font, stream)) return map;
  }
  if (font.GetName("Subtype") == "Type0") return MapByCollection(font);
  // Text is extracted from fonts already made for its showing, so asking for the font first costs nothing.
  const PDFFontRef made = FindOrCreatePDFFont(fonts, font);
  if (const CodeCharacters* characters = made->CharactersByName())
    return New<SimpleToUnicodeCharCodeMap>(font.Context(), *characters);
  if (const CharCodeMapRef map = MapByEncoding(font)) return map;
  return MapByProgram(font.Context(), *made);
}

}  // namespace qv::pdf::text
