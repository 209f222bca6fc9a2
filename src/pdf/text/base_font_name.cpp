/*
 * Judges a font's face by the words in its BaseFont. GuessDescriptor strips the subset tag and
 * turns words such as "bold" or "courier" into descriptor flags; StandardFontLike turns flags,
 * guessed or given, into one of the standard fonts, and GuessStandardFont joins the two.
 * IsLatinFaceName is separate and compares the start of the name with a list of families. All
 * matching ignores the case of the name only, so the words and families here must be written in
 * lower case.
 */
#include "pdf/text/base_font_name.h"

#include <algorithm>

namespace qv::pdf::text {
namespace {

using fonts::StandardFont;

/// Families of office and typesetting software whose fonts are Latin, even where their descriptors call
/// them symbolic. Compared without case, with the start of the name.
constexpr std::string_view kLatinFamilies[] = {
    "arial",     "helvetica",   "times",    "courier",    "calibri",     "cambria",  "candara",
    "consolas",  "constantia",  "corbel",   "verdana",    "tahoma",      "georgia",  "garamond",
    "palatino",  "bookantiqua", "bookman",  "century",    "franklin",    "gillsans", "futura",
    "optima",    "univers",     "frutiger", "myriad",     "minion",      "segoe",    "lucida",
    "trebuchet", "liberation",  "dejavu",   "nimbus",     "baskerville", "bodoni",   "caslon",
    "rockwell",  "roboto",      "opensans", "sourcesans", "sourceserif", "lato",     "notosans",
    "notoserif"};

constexpr size_t kSubsetTagLength = 6;
constexpr uint16_t kBoldStem = 140;
constexpr int16_t kItalicAngle = -12;

// Folds ASCII letters only and does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Contains(std::string_view name, std::string_view word) {
  return std::search(name.begin(), name.end(), word.begin(), word.end(),
                     [](char a, char b) { return Lower(a) == b; }) != name.end();
}

/// Spaces and underscores between the words of a family do not count.
bool StartsWith(std::string_view name, std::string_view family) {
  size_t matched = 0;
  for (const char c : name) {
    if (matched == family.size()) break;
    if (c == ' ' || c == '_') continue;
    if (Lower(c) != family[matched++]) return false;
  }
  // A name that ends before the family does is no match.
  return matched == family.size();
}

bool IsBold(std::string_view name) {
  return Contains(name, "bold") || Contains(name, "black") || Contains(name, "heavy") ||
         Contains(name, "demi");
}

bool IsItalic(std::string_view name) { return Contains(name, "italic") || Contains(name, "oblique"); }

bool IsFixedPitch(std::string_view name) { return Contains(name, "courier") || Contains(name, "mono"); }

bool IsSerif(std::string_view name) {
  // The word "sans" cancels "serif", so "MS Sans Serif" is not taken for a serif face, but it does
  // not cancel "times".
  return Contains(name, "times") || (Contains(name, "serif") && !Contains(name, "sans"));
}

}  // namespace

std::string_view ReadBaseFont(const store::Dictionary& font) {
  const store::Object base_font = font.Get("BaseFont");
  if (base_font.IsString()) return base_font.AsString().Text();
  return font.GetName("BaseFont").Text();
}

// "ABCDEF+Arial" gives "Arial"; "Abcdef+Arial" is returned whole, since the tag must be six
// capitals. The result is a view into the argument and must not outlive its characters.
std::string_view WithoutSubsetTag(std::string_view base_font) {
  const bool tagged =
      base_font.size() > kSubsetTagLength && base_font[kSubsetTagLength] == '+' &&
      std::ranges::all_of(base_font.substr(0, kSubsetTagLength), [](char c) { return c >= 'A' && c <= 'Z'; });
  return tagged ? base_font.substr(kSubsetTagLength + 1) : base_font;
}

bool IsLatinFaceName(std::string_view base_font) {
  const std::string_view name = WithoutSubsetTag(base_font);
  return std::ranges::any_of(kLatinFamilies,
                             [&](std::string_view family) { return StartsWith(name, family); });
}

fonts::FontDescriptor GuessDescriptor(std::string_view base_font) {
  const std::string_view name = WithoutSubsetTag(base_font);
  fonts::FontDescriptor guessed{.flags = fonts::kNonsymbolic};
  // A fixed-pitch face is marked as serif too, which does not make it Times: StandardFontLike
  // looks at the pitch first.
  if (IsFixedPitch(name)) guessed.flags |= fonts::kFixedPitch | fonts::kSerif;
  if (IsSerif(name)) guessed.flags |= fonts::kSerif;
  if (IsBold(name)) {
    guessed.flags |= fonts::kForceBold;
    guessed.stem_v = kBoldStem;
  }
  if (IsItalic(name)) {
    guessed.flags |= fonts::kItalic;
    guessed.italic_angle = kItalicAngle;
  }
  return guessed;
}

StandardFont StandardFontLike(const fonts::FontDescriptor& descriptor) {
  // The standard fonts come in families of four: regular, bold, italic, bold italic.
  const StandardFont family = descriptor.flags & fonts::kFixedPitch ? StandardFont::Courier
                              : descriptor.flags & fonts::kSerif    ? StandardFont::TimesRoman
                                                                    : StandardFont::Helvetica;
  const int style =
      (descriptor.flags & fonts::kForceBold ? 1 : 0) + (descriptor.flags & fonts::kItalic ? 2 : 0);
  // The sum relies on StandardFont listing each family in the order named above. For
  // "CourierNew-BoldItalic" the style is 1 + 2 = 3, the fourth font from Courier.
  return static_cast<StandardFont>(static_cast<int>(family) + style);
}

StandardFont GuessStandardFont(std::string_view base_font) {
  return StandardFontLike(GuessDescriptor(base_font));
}

}  // namespace qv::pdf::text
