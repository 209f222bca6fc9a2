#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/font_answer_record.h"
#include "platform/system/font_libraries.h"
#include "platform/system/system_fonts.h"

namespace platform {

/// Finds and opens the installed outline fonts that answer font requests.
///
/// Fontconfig's start, which reads every file of its configuration, costs more than drawing a page. So the
/// catalog keeps fontconfig's answers in a record (`FontAnswerRecord`), and while the record stands it gives
/// them again from fontconfig's caches of fonts, without reading the configuration: the same fonts, in the
/// same order, with the same characters.
class FontCatalog {
 public:
  /// Keeps its answers in the file at `record`; none are kept for an empty path.
  explicit FontCatalog(std::string record);
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;
  ~FontCatalog();

  /// Where the installed fonts keep theirs: in the user's cache folder, a file for each program.
  static std::string UserRecord();

  bool Covers(std::string_view face, Charset charset) { return !Candidates(face, charset).empty(); }

  /// The best font for the face that has the character, or null. The catalog owns it.
  FT_Face FaceWith(std::string_view face, Charset charset, char16_t character);

  /// The file and face index of the font that `FaceWith` would open, or empty.
  std::string FileWith(std::string_view face, Charset charset, char16_t character);

  /// Whether it has read fontconfig's configuration, which it does only for answers that its record lacks.
  bool HasReadConfiguration() const { return config_ != nullptr; }

  const FreeType& Scaler() const { return free_type_; }
  FT_Library Library() const { return library_; }

 private:
  using Request = FontAnswerRecord::Request;

  /// The best font that covers the charset, then the others for the characters that it lacks. Empty when
  /// none covers the charset.
  const std::vector<FcPattern*>& Candidates(std::string_view face, Charset charset);
  /// What the record answers, or nothing.
  std::optional<std::vector<FcPattern*>> Recalled(const Request& request);
  /// Loads the caches of the record's folders; false when one is missing or out of date.
  bool LoadCaches();
  /// Asks fontconfig, and records the answer.
  std::vector<FcPattern*> Asked(const Request& request);
  std::vector<FcPattern*> SortedOutlineFonts(const std::string& face, const char* language);
  /// The fonts of fontconfig's caches, by file and face index, and what the record must watch for them.
  struct CachedFonts {
    std::vector<std::string> folders;  ///< Those that have a cache, which places count.
    std::vector<std::string> cache_folders;
    std::vector<std::string> watched;
    /// Nothing for a font that two caches name.
    std::map<std::pair<std::string, int>, std::optional<FontAnswerRecord::Place>> places;
  };
  const CachedFonts& Cached();
  std::pair<std::string, int> FileOf(FcPattern* font) const;
  void Record(const Request& request, const std::vector<FcPattern*>& fonts);
  /// Fontconfig, started at the first call; null when there are no fonts to be had.
  FcConfig* Config();
  std::vector<std::string> Strings(FcStrList* list) const;
  FcPattern* FontWith(std::string_view face, Charset charset, char16_t character);
  bool Has(FcPattern* font, char16_t character) const;
  FT_Face Open(FcPattern* font);

  Fontconfig fontconfig_;
  FreeType free_type_;
  FT_Library library_ = nullptr;
  bool config_tried_ = false;
  FcConfig* config_ = nullptr;
  FontAnswerRecord record_;
  /// What finds the record's caches: a configuration of nothing but the folders of caches.
  FcConfig* cache_config_ = nullptr;
  /// The caches of the record's folders, with the fonts of each; empty until an answer is recalled.
  std::vector<FcCache*> caches_;
  std::vector<FcFontSet*> cache_fonts_;
  std::optional<CachedFonts> cached_;
  std::vector<FcFontSet*> font_sets_;
  std::map<Request, std::vector<FcPattern*>> candidates_;
  std::map<FcPattern*, FT_Face> faces_;
};

}  // namespace platform
