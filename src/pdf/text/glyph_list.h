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

/// For a glyph name that names no character in the ways above, made of one to three letters and a number,
/// decimal or of two hexadecimal digits, as writers of bitmap fonts and some converters number their glyphs
/// (`a65`, `g3`, `cid12`, `c0A`, `G41`; not `u` nor `uni`): the character of the glyph at `code`, where `by_code` is the
/// character that the encoding under the name gives the code (0 for none).
///
/// A number that equals the code, read either way, is the code: the character is `by_code`, or the code itself
/// where that is a printable Latin-1 character; the codes 11 to 15, which no encoding gives a character, are
/// the ligatures ff, fi, fl, ffi and ffl, as in the layout of TeX's text fonts, which most bitmap fonts are. A
/// number that is not the code is the character, when it is a printable one of the first plane. Otherwise 0.
uint16_t NumberedNameCharacter(std::string_view name, uint8_t code, uint16_t by_code);

/// Null for `Other`.
const resources::CodeCharacters* EncodingUnicodeTable(fonts::EncodingKind kind);

}  // namespace qv::pdf::text
