#pragma once

#include "fonts/font.h"
#include "truetype/sfnt_directory.h"

namespace qv::fonts::parsers {

/// The glyph of each one-byte code, in the fiber's transient arena, from the subtable of 'cmap' that suits a
/// PDF font best: Macintosh Roman, Windows symbol or Windows Unicode, in format 0, 4 or 6. Raises `Malformed`
/// when there is no such subtable or it is damaged.
std::span<const uint16_t> ReadCodeToGlyphTable(data_io::BufferedStream& stream,
                                               const truetype::SfntTable& cmap, uint16_t glyph_count,
                                               EncodingKind encoding, bool symbolic);

}  // namespace qv::fonts::parsers
