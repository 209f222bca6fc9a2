#pragma once

#include "fonts/font.h"
#include "truetype/sfnt_directory.h"

namespace qv::fonts::parsers {

/// The glyph of each one-byte code, in the fiber's transient arena, from the subtable of 'cmap' that suits a
/// PDF font best: Macintosh Roman, Windows symbol or Windows Unicode, in format 0, 4 or 6. Where the Windows
/// platform has neither, a subtable of the Unicode platform stands for its Unicode one, here and below.
/// Raises `Malformed` when there is no such subtable or it is damaged.
std::span<const uint16_t> ReadCodeToGlyphTable(data_io::BufferedStream& stream,
                                               const truetype::SfntTable& cmap, uint16_t glyph_count,
                                               EncodingKind encoding, bool symbolic);

/// The glyph of each character by the Windows Unicode subtable, in the fiber's transient arena; 0 for a
/// character that it lacks and for the character 0. Empty when there is no such subtable or its format is
/// another than 0, 4 or 6. Raises `Malformed` when the subtable is damaged.
std::span<const uint16_t> ReadUnicodeGlyphs(data_io::BufferedStream& stream, const truetype::SfntTable& cmap,
                                            uint16_t glyph_count, std::span<const char16_t> characters);

}  // namespace qv::fonts::parsers
