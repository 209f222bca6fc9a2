// How characters are normalised before they are compared, and where words break.
#pragma once

#include <cstdint>

#include "runtime/small_vector.h"

namespace qv::pdf::textextract {

/// Which differences between characters `NormalizeChar` does away with, besides ligatures and soft hyphens.
struct Normalization {
  /// Only the capitals of Latin-1 become small letters.
  bool fold_case = false;
  bool straight_quotes = false;
  /// Every kind of white space becomes U+0020.
  bool plain_spaces = false;
};

/// What a glyph stands for, or a short text.
using Characters = SmallVector<char32_t, 16>;

/// Appends the form in which a character is compared: the letters of a ligature or of another compatibility form
/// (the Arabic presentation forms, the full and half width forms), nothing for a soft hyphen.
void NormalizeChar(Characters& output, char32_t c, Normalization normalization);

/// Whether the character is neither a letter nor a digit. Ideographs, Hiragana, Thai and Lao, which are
/// written without spaces, all count as breaks.
bool IsWordBreak(char32_t c);

bool IsDash(char32_t c);

/// Whether the character is white space: a space of any width, a tab or a line break.
bool IsSpace(char32_t c);

/// Whether the character belongs to a script that sets words without spaces between them, as Chinese,
/// Japanese, Thai and Lao do, so that room left beside it does not part words.
bool IsWrittenWithoutSpaces(char32_t c);

}  // namespace qv::pdf::textextract
