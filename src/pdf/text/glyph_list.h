#pragma once

#include "fonts/font.h"
#include "resources/font_data.h"

// From glyph names and predefined encodings to Unicode. The character 0 stands for none.
namespace qv::pdf::text {

/// By the published glyph list alone: no character is derived from the spelling of a name.
uint16_t GlyphListCharacter(std::string_view name);

/// By the glyph list, or else by the spellings "uniXXXX" and "uXXXX" to "uXXXXXX" of a character's
/// hexadecimal number. Characters beyond the first plane, and surrogates, count as none.
uint16_t NameCharacter(std::string_view name);

/// Null for `Other`.
const resources::CodeCharacters* EncodingUnicodeTable(fonts::EncodingKind kind);

}  // namespace qv::pdf::text
