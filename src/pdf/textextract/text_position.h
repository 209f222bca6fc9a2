#pragma once

#include <compare>
#include <cstdint>

namespace qv::pdf::textextract {

/// A place in the text of a document. Positions are ordered as the content is played; the default
/// one is the start of the document, and `document::MakeEndPosition` gives its end.
struct TextPosition {
  int32_t page = 0;
  /// How many display-list entries were played on the page before the one that shows the text,
  /// those of forms and nested lists included.
  uint32_t entry = 0;
  /// Which string of the entry: only a TJ array has more than one.
  uint32_t string = 0;
  uint32_t glyph = 0;
  /// Which of the glyph's normalised characters: a ligature has several.
  uint8_t character = 0;
  /// The position lies just behind that character, as the end of a range does.
  bool after = false;

  /// The position just before the same character.
  constexpr TextPosition Before() const { return {page, entry, string, glyph, character, false}; }
  /// The position just behind the same character.
  constexpr TextPosition After() const { return {page, entry, string, glyph, character, true}; }
  constexpr TextPosition NextGlyph() const { return {page, entry, string, glyph + 1}; }
  constexpr TextPosition NextString() const { return {page, entry, string + 1}; }
  constexpr TextPosition NextEntry() const { return {page, entry + 1}; }

  friend constexpr auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

/// A stretch of text: the selection, or a match of a search.
struct TextRange {
  TextPosition start;
  TextPosition end;

  /// Both ends count as inside.
  constexpr bool Contains(const TextPosition& position) const { return start <= position && position <= end; }

  friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

}  // namespace qv::pdf::textextract
