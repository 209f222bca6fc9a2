// The Unicode tables of text extraction, which the generator in resources/unicode makes from the published
// Unicode Character Database.
#pragma once

#include <cstddef>
#include <cstdint>

// What the generator in resources/unicode makes.
namespace qv::resources {

/// The bidirectional classes that reading order tells apart. The explicit embeddings and isolates, which it does
/// not follow, are neutrals.
enum class BidiClass : uint8_t {
  L,    ///< Left to right.
  R,    ///< Right to left.
  AL,   ///< Arabic letter.
  EN,   ///< European number.
  ES,   ///< European separator.
  ET,   ///< European terminator.
  AN,   ///< Arabic number.
  CS,   ///< Common separator.
  NSM,  ///< Non-spacing mark.
  BN,   ///< Boundary neutral.
  B,    ///< Paragraph separator.
  S,    ///< Segment separator.
  WS,   ///< White space.
  ON,   ///< Other neutral.
};

/// A compatibility form and the letters it presents, at `kCompatibilityLetters[offset]`.
struct CompatibilityForm {
  char16_t character;
  uint16_t offset;
  uint8_t length;
};

struct BidiClassRange {
  char32_t first;
  char32_t last;
  BidiClass bidi_class;
};

/// Sorted: the ligatures and presentation forms from U+FB00 to U+FDFF, the Arabic ones from U+FE70 to U+FEFF,
/// and the full and half width forms.
extern const CompatibilityForm kCompatibilityForms[];
extern const size_t kCompatibilityFormCount;
extern const char16_t kCompatibilityLetters[];

/// Sorted and disjoint; a character that none holds is left to right.
extern const BidiClassRange kBidiClassRanges[];
extern const size_t kBidiClassRangeCount;

}  // namespace qv::resources
