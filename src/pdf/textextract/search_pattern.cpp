/*
 * Builds the normalised characters that page text is compared with, holding back each run of white
 * space until another character follows it.
 */
#include "pdf/textextract/search_pattern.h"

#include <utility>

#include "pdf/textextract/utf16_iterator.h"
#include "runtime/errors.h"

namespace qv::pdf::textextract {

SearchPattern::SearchPattern(AppContext& ctx, std::u16string_view text, const SearchOptions& options)
    : characters_(ctx),
      normalization_{.fold_case = !options.match_case, .straight_quotes = true, .plain_spaces = true},
      whole_word_(options.whole_word) {
  Require(ctx, !text.empty());
  bool spaced = false;  // Since the last character that is not white space.
  for (Utf16Iterator<char16_t> units(text); !units.AtEnd(); units.Advance()) {
    const char32_t c = units.CodePoint();
    if (IsSpace(c)) {
      spaced = true;
      continue;
    }
    // For " a  b " this writes one space, before the b: at the a nothing precedes it, and the last
    // run meets no further character.
    if (std::exchange(spaced, false) && !characters_.empty()) characters_.PushBack(U' ');
    NormalizeChar(characters_, c, normalization_);
  }
  if (spaced && characters_.empty()) characters_.PushBack(U' ');
}

}  // namespace qv::pdf::textextract
