#include "pdf/textextract/search_pattern.h"

#include "pdf/textextract/utf16_iterator.h"
#include "runtime/errors.h"

namespace qv::pdf::textextract {

SearchPattern::SearchPattern(AppContext& ctx, std::u16string_view text, const SearchOptions& options)
    : characters_(ctx),
      normalization_{.fold_case = !options.match_case, .straight_quotes = true},
      whole_word_(options.whole_word) {
  Require(ctx, !text.empty());
  for (Utf16Iterator<char16_t> units(text); !units.AtEnd(); units.Advance()) {
    NormalizeChar(characters_, units.CodePoint(), normalization_);
  }
}

}  // namespace qv::pdf::textextract
