#pragma once

#include "pdf/cmap/char_code_map.h"
#include "pdf/text/pdf_font_cache.h"

namespace qv::pdf::text {

/// A new map from the codes of a font to UTF-16 units: its ToUnicode stream, or else what its character
/// collection, its encoding or its program tells. Where none of them does, the map takes each byte for a
/// character and is not valid.
///
/// May yield. Raises `Malformed`, and what `FindOrCreatePDFFont` raises.
CharCodeMapRef MakeToUnicodeCharCodeMap(PDFFontCache& fonts, const store::Dictionary& font);

/// The map of a font of whose characters nothing is known.
CharCodeMapRef MakeInvalidCharCodeMap(AppContext& ctx);

}  // namespace qv::pdf::text
