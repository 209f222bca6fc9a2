// The levels and order of a line of text that runs in both directions, for text without explicit
// embeddings, overrides or isolates: the resolving rules of the Unicode bidirectional algorithm from the
// weak types to the implicit levels, and the reordering of a line by its levels.
#pragma once

#include <span>

#include "resources/unicode_data.h"

namespace qv::pdf::textextract {

using resources::BidiClass;

/// From the published data; a character that it does not list is left to right.
BidiClass BidiClassOf(char32_t c);

bool IsRightToLeftBeyondLatin(char32_t c);

/// Whether the character belongs to a script written from right to left, as Hebrew and Arabic are. Quick for
/// every character outside those scripts' blocks.
inline bool IsRightToLeft(char32_t c) {
  constexpr char32_t kFirstRightToLeft = 0x0590;
  return c >= kFirstRightToLeft && IsRightToLeftBeyondLatin(c);
}

/// 1 when the first strong class is right to left, else 0.
uint8_t ParagraphLevel(std::span<const BidiClass> classes);

/// Resolves the level of each class of a line in a paragraph of that level (0 or 1): the weak types, the
/// neutrals, the implicit levels, and the levels of white space and separators at the ends of segments.
/// `scratch` has room for a class each.
void ResolveBidiLevels(std::span<const BidiClass> classes, uint8_t paragraph_level, std::span<BidiClass> scratch,
                       std::span<uint8_t> levels);

/// Reverses, from the highest level down to the lowest odd one, every run of elements at that level or
/// above, as a line is laid out: `order` starts as any sequence and ends in the order of display, and the
/// levels go with it.
void ReorderByLevels(std::span<uint8_t> levels, std::span<uint32_t> order);

}  // namespace qv::pdf::textextract
