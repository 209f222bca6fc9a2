#pragma once

#include "fonts/font.h"
#include "truetype/sfnt_directory.h"

namespace qv::fonts::parsers {

/// The glyph names of a 'post' table of version 1 or 2, in the fiber's transient arena; none for any other
/// version. Raises `Malformed` when the table is cut short or does not fit a font of `glyph_count` glyphs.
GlyphNames ReadPostNames(data_io::BufferedStream& stream, const truetype::SfntTable& post,
                         size_t glyph_count);

}  // namespace qv::fonts::parsers
