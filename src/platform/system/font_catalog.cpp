/*
 * Finds a font file or an open FreeType face that has a given character, for a face name and
 * charset. Each request gets an ordered list of candidates, which is kept for the catalog's
 * lifetime. The list is recalled from the answer record by way of fontconfig's caches if possible;
 * otherwise the full configuration is loaded, fontconfig is asked, and the answer is recorded. The
 * first candidate that has the character and opens is used. Patterns are borrowed from font sets
 * that the catalog holds until it is destroyed, so the pointers in the candidate lists and the
 * face table stay valid.
 */
#include "platform/system/font_catalog.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

struct Repertoire {
  const char* language;
  /// Characters that any font for the charset has. Fontconfig's own test fails a font for one rare character.
  std::u16string_view samples;
};

// A charset without a case of its own leaves the switch and is tested with Latin letters.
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

// Names are compared exactly. The result is the second family in a request, for when the named
// face is not installed.
const char* GenericFamilyOf(std::string_view face) {
  const bool has_serifs = face == "MS Mincho" || face == "SimSun" || face == "MingLiU" || face == "Batang";
  return has_serifs ? "serif" : "sans-serif";
}

const FcChar8* AsText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// Folder names go into a configuration text, where a bare "&" or "<" would make it malformed.
std::string AsXML(std::string_view text) {
  std::string xml;
  for (const char c : text) {
    switch (c) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      default: xml += c;
    }
  }
  return xml;
}

}  // namespace

// The record's arguments call into fontconfig_, so that member has to be declared, and thereby
// initialized, before record_. Without a complete fontconfig the path is empty and no file is read
// or written.
FontCatalog::FontCatalog(std::string record)
    : record_(fontconfig_.IsComplete() ? std::move(record) : std::string(),
              fontconfig_.IsComplete() ? "fontconfig=" + std::to_string(fontconfig_.FcGetVersion()) : "") {
  if (fontconfig_.IsComplete() && free_type_.IsComplete() && free_type_.FT_Init_FreeType(&library_) != 0) {
    // A null library_ marks the catalog as unusable: Candidates then leaves its lists empty, and
    // neither fontconfig's configuration nor its caches are loaded.
    library_ = nullptr;
  }
}

// The font sets go before the caches and configurations they were drawn from. The faces need no
// loop, since FT_Done_FreeType discards those still open in its library.
FontCatalog::~FontCatalog() {
  for (FcFontSet* set : font_sets_) fontconfig_.FcFontSetDestroy(set);
  for (FcFontSet* set : cache_fonts_) fontconfig_.FcFontSetDestroy(set);
  for (FcCache* cache : caches_) fontconfig_.FcDirCacheUnload(cache);
  if (cache_config_) fontconfig_.FcConfigDestroy(cache_config_);
  if (config_) fontconfig_.FcConfigDestroy(config_);
  if (library_) free_type_.FT_Done_FreeType(library_);
}

std::string FontCatalog::UserRecord() {
  // A record for each program, since fontconfig's rules may tell programs apart.
  const std::string file = "/velmora/font-answers-" + FontAnswerRecord::ProgramName();
  const char* caches = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // A variable that is set but empty counts as unset. With neither variable the path is empty,
  // which turns the stored record off.
  if (caches && *caches) return caches + file;
  if (home && *home) return home + ("/.cache" + file);
  return {};
}

FT_Face FontCatalog::FaceWith(std::string_view face, Charset charset, char16_t character) {
  FcPattern* font = FontWith(face, charset, character);
  // The lookup cannot fail, because FontWith returns a font only after Open has entered it in
  // faces_.
  return font ? faces_.at(font) : nullptr;
}

std::string FontCatalog::FileWith(std::string_view face, Charset charset, char16_t character) {
  FcPattern* font = FontWith(face, charset, character);
  if (!font) return {};
  const auto [path, index] = FileOf(font);
  // The index tells apart the faces of one collection file.
  return std::string(path).append(":").append(std::to_string(index));
}

FcPattern* FontCatalog::FontWith(std::string_view face, Charset charset, char16_t character) {
  for (FcPattern* font : Candidates(face, charset)) {
    // The character test comes first because it needs just the pattern, while Open loads the file.
    // A font that does not open is passed over for the next candidate.
    if (Has(font, character) && Open(font)) return font;
  }
  return nullptr;
}

const std::vector<FcPattern*>& FontCatalog::Candidates(std::string_view face, Charset charset) {
  // The entry is made before the work is done, so an empty result is kept too and the same request
  // is not tried again.
  const auto [entry, is_new] = candidates_.try_emplace({std::string(face), charset});
  if (is_new && library_) {
    std::optional<std::vector<FcPattern*>> recalled = Recalled(entry->first);
    entry->second = recalled ? std::move(*recalled) : Asked(entry->first);
  }
  return entry->second;
}

std::optional<std::vector<FcPattern*>> FontCatalog::Recalled(const Request& request) {
  const std::vector<FontAnswerRecord::Place>* answer = record_.Find(request);
  // An absent result sends the request on to Asked. A recorded empty answer is different: it comes
  // back as an empty list and says that no font suits the request.
  if (!answer || !LoadCaches()) return std::nullopt;
  std::vector<FcPattern*> fonts;
  for (const FontAnswerRecord::Place& place : *answer) {
    // The number is within bounds, since Read rejects places beyond the folder list and LoadCaches
    // has made one set for each folder, in the same order.
    const FcFontSet& set = *cache_fonts_[place.cache];
    if (place.position >= static_cast<uint32_t>(set.nfont)) return std::nullopt;
    fonts.push_back(set.fonts[place.position]);
  }
  return fonts;
}

bool FontCatalog::LoadCaches() {
  // Later calls report how the first one ended: a folder whose cache did not load leaves fewer
  // caches than folders.
  if (cache_config_) return caches_.size() == record_.Folders().size();
  // Fontconfig finds a folder's cache, and checks it against the folder, as it does when it starts.
  std::string text = "<fontconfig>";
  for (const std::string& folder : record_.CacheFolders())
    text += "<cachedir>" + AsXML(folder) + "</cachedir>";
  text += "</fontconfig>";
  // This configuration names nothing but the cache folders, which spares reading the user's full
  // configuration.
  cache_config_ = fontconfig_.FcConfigCreate();
  if (!cache_config_ ||
      !fontconfig_.FcConfigParseAndLoadFromMemory(cache_config_, AsText(text.c_str()), FcFalse)) {
    return false;
  }
  for (const std::string& folder : record_.Folders()) {
    FcCache* cache = fontconfig_.FcDirCacheLoad(AsText(folder.c_str()), cache_config_, nullptr);
    FcFontSet* fonts = cache ? fontconfig_.FcCacheCopySet(cache) : nullptr;
    if (!fonts) {
      if (cache) fontconfig_.FcDirCacheUnload(cache);
      return false;
    }
    caches_.push_back(cache);
    cache_fonts_.push_back(fonts);
  }
  return true;
}

// The first font that has all the samples moves to the front and the rest keep their order: of A,
// B, C, D with C covering, the result is C, A, B, D. If none covers them, the list is emptied, and
// that answer is recorded as well.
std::vector<FcPattern*> FontCatalog::Asked(const Request& request) {
  // Returning here skips Record, so a configuration that failed to load is not stored as an
  // answer.
  if (!Config()) return {};
  const Repertoire repertoire = RepertoireOf(request.second);
  std::vector<FcPattern*> fonts = SortedOutlineFonts(request.first, repertoire.language);
  const auto covering = std::find_if(fonts.begin(), fonts.end(), [&](FcPattern* font) {
    return std::all_of(repertoire.samples.begin(), repertoire.samples.end(),
                       [&](char16_t sample) { return Has(font, sample); });
  });
  if (covering == fonts.end()) {
    fonts.clear();
  } else {
    std::rotate(fonts.begin(), covering, covering + 1);
  }
  Record(request, fonts);
  return fonts;
}

FcConfig* FontCatalog::Config() {
  // The flag is set on the first call whatever comes of it, so a failed load is not repeated and
  // the result stays null.
  if (!std::exchange(config_tried_, true) && library_) config_ = fontconfig_.FcInitLoadConfigAndFonts();
  return config_;
}

std::vector<std::string> FontCatalog::Strings(FcStrList* list) const {
  std::vector<std::string> strings;
  if (!list) return strings;
  while (FcChar8* string = fontconfig_.FcStrListNext(list))
    strings.emplace_back(reinterpret_cast<char*>(string));
  // Frees the list, which is why the strings were copied out first.
  fontconfig_.FcStrListDone(list);
  return strings;
}

std::pair<std::string, int> FontCatalog::FileOf(FcPattern* font) const {
  FcChar8* path = nullptr;
  std::pair<std::string, int> file{"", 0};
  if (fontconfig_.FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
    file.first = reinterpret_cast<char*>(path);
  }
  fontconfig_.FcPatternGetInteger(font, FC_INDEX, 0, &file.second);
  return file;
}

const FontCatalog::CachedFonts& FontCatalog::Cached() {
  if (cached_) return *cached_;
  // Each font is named by its place in the cache of its folder, which must name it once.
  CachedFonts& cached = cached_.emplace();
  for (const std::string& folder : Strings(fontconfig_.FcConfigGetFontDirs(config_))) {
    // A folder is watched even if it turns out to have no cache, so that a change to it still
    // outdates the record.
    cached.watched.push_back(folder);
    FcChar8* cache_file = nullptr;
    FcCache* cache = fontconfig_.FcDirCacheLoad(AsText(folder.c_str()), config_, &cache_file);
    if (!cache) continue;
    if (FcFontSet* set = fontconfig_.FcCacheCopySet(cache)) {
      for (int position = 0; position < set->nfont; ++position) {
        const FontAnswerRecord::Place place{static_cast<uint32_t>(cached.folders.size()),
                                            static_cast<uint32_t>(position)};
        const auto [entry, is_new] = cached.places.try_emplace(FileOf(set->fonts[position]), place);
        // A second font with the same file and index empties the entry but leaves it in the map,
        // so a third one cannot claim it. Record then refuses such a font, as its place would be
        // ambiguous.
        if (!is_new) entry->second.reset();
      }
      fontconfig_.FcFontSetDestroy(set);
    }
    // The folder is added after its fonts have taken the current size as their number, and even
    // when no set could be copied. Folders without a cache get no number.
    cached.folders.push_back(folder);
    cached.watched.emplace_back(reinterpret_cast<char*>(cache_file));
    fontconfig_.FcStrFree(cache_file);
    fontconfig_.FcDirCacheUnload(cache);
  }
  for (std::string& file : Strings(fontconfig_.FcConfigGetConfigFiles(config_))) {
    cached.watched.push_back(std::move(file));
  }
  cached.cache_folders = Strings(fontconfig_.FcConfigGetCacheDirs(config_));
  return cached;
}

void FontCatalog::Record(const Request& request, const std::vector<FcPattern*>& fonts) {
  const CachedFonts& cached = Cached();
  std::vector<FontAnswerRecord::Place> answer;
  for (FcPattern* font : fonts) {
    const auto place = cached.places.find(FileOf(font));
    // One font without a clear place gives up the whole answer, because a shortened list could
    // later lead to a different choice.
    if (place == cached.places.end() || !place->second) return;
    answer.push_back(*place->second);
  }
  // Renew has to come before Add, since it may clear the answers and replace the folders that the
  // new places refer to.
  record_.Renew(cached.watched, cached.folders, cached.cache_folders);
  record_.Add(request, std::move(answer));
}

std::vector<FcPattern*> FontCatalog::SortedOutlineFonts(const std::string& face, const char* language) {
  FcPattern* wanted = fontconfig_.FcPatternCreate();
  if (!wanted) return {};
  fontconfig_.FcPatternAddString(wanted, FC_FAMILY, AsText(face.c_str()));
  fontconfig_.FcPatternAddString(wanted, FC_FAMILY, AsText(GenericFamilyOf(face)));
  fontconfig_.FcPatternAddString(wanted, FC_LANG, AsText(language));
  fontconfig_.FcPatternAddBool(wanted, FC_OUTLINE, FcTrue);
  // The configuration's rules and then the defaults have to be applied to the pattern before it is
  // sorted.
  fontconfig_.FcConfigSubstitute(config_, wanted, FcMatchPattern);
  fontconfig_.FcDefaultSubstitute(wanted);
  FcResult result;
  // FcFalse turns trimming off, so fonts that add no new characters stay in the list as further
  // candidates.
  FcFontSet* set = fontconfig_.FcFontSort(config_, wanted, FcFalse, nullptr, &result);
  fontconfig_.FcPatternDestroy(wanted);
  if (!set) return {};
  // The set owns the patterns returned below, so it is kept until the destructor runs.
  font_sets_.push_back(set);

  std::vector<FcPattern*> fonts(set->fonts, set->fonts + set->nfont);
  // The outline wish in the pattern affects the ranking but excludes nothing, so bitmap fonts are
  // removed here. A font that does not state the property is removed too.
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
  // A null face is entered first and stays if the file does not open, so that a bad font is tried
  // once.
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
