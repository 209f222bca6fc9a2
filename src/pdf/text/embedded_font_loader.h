// Loads the program of a font that a document embeds.
#pragma once

#include "fonts/font_loading.h"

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
