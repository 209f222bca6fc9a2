#pragma once

#include <string_view>

#include "pdf/textextract/characters.h"

namespace qv::pdf::textextract {

struct SearchOptions {
  bool match_case = false;
  bool whole_word = false;
  bool backwards = false;
};

/// What a search looks for, in the form in which the text of the pages is compared with it.
///
/// Each run of white space in the text becomes one space, which matches one or more spaces of a page or the
/// room between two words; white space at either end is left out, unless there is nothing else.
class SearchPattern {
 public:
  /// Raises `Malformed` for an empty text.
  SearchPattern(AppContext& ctx, std::u16string_view text, const SearchOptions& options);

  /// Empty if the text has nothing but soft hyphens.
  std::span<const char32_t> Text() const { return characters_.Span(); }
  Normalization GetNormalization() const { return normalization_; }
  bool IsWholeWord() const { return whole_word_; }

 private:
  Characters characters_;
  Normalization normalization_;
  bool whole_word_;
};

}  // namespace qv::pdf::textextract
