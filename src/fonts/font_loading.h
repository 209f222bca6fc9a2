// Tells a font file's format, and loads an embedded program. The loader is `qv::pdf::text`, which serves
// src/pdf/text, and stays here with the font programs, which need nothing else and whose tests load through it.
#pragma once

#include "data_io/data_store.h"
#include "fonts/font.h"

namespace qv::fonts {

enum class FontFormat {
  CFF,    ///< Bare, or in an OpenType file.
  Type1,  ///< Recognised, but not supported.
  TrueType,
  Unknown,
};

/// Tells a font file's format from its first bytes. One that is too short or damaged to tell is unknown.
FontFormat SniffFontFormat(AppContext& ctx, const data_io::StoreRef& data);

}  // namespace qv::fonts

namespace qv::pdf::text {

/// The font program of an embedded font file; null when its format is not supported or it is malformed. Of a
/// collection of TrueType faces, that of the face named `face_name`, or else of the first.
///
/// Parsing jumps about, so data that has to be decoded should be preloaded: read once from start to end. A
/// font that is then too large for the budget also gives null.
SharedRef<fonts::Font> LoadEmbeddedFont(AppContext& ctx, fonts::FontFormat format,
                                        const data_io::StoreRef& data, bool preload,
                                        std::string_view face_name = {});

}  // namespace qv::pdf::text
