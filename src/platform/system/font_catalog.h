#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/font_libraries.h"
#include "platform/system/system_fonts.h"

namespace platform {

/// Finds and opens the installed outline fonts that answer font requests.
class FontCatalog {
 public:
  FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;
  ~FontCatalog();

  bool Covers(std::string_view face, Charset charset) { return !Candidates(face, charset).empty(); }

  /// The best font for the face that has the character, or null. The catalog owns it.
  FT_Face FaceWith(std::string_view face, Charset charset, char16_t character);

  const FreeType& Scaler() const { return free_type_; }
  FT_Library Library() const { return library_; }

 private:
  /// The best font that covers the charset, then the others for the characters that it lacks. Empty when
  /// none covers the charset.
  const std::vector<FcPattern*>& Candidates(std::string_view face, Charset charset);
  std::vector<FcPattern*> SortedOutlineFonts(const std::string& face, const char* language);
  bool Has(FcPattern* font, char16_t character) const;
  FT_Face Open(FcPattern* font);

  Fontconfig fontconfig_;
  FreeType free_type_;
  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;  ///< Null when there are no fonts to be had.
  std::vector<FcFontSet*> font_sets_;
  std::map<std::pair<std::string, Charset>, std::vector<FcPattern*>> candidates_;
  std::map<FcPattern*, FT_Face> faces_;
};

}  // namespace platform
