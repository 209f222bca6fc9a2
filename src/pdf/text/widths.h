#pragma once

#include "pdf/store/object.h"
#include "pdf/text/glyph_info.h"

namespace qv::pdf::text {

/// A font's Widths from FirstChar to LastChar, and `missing` for the other codes and for those past the end of
/// a list that stops short, all in glyph space. Raises `Malformed` when one of the three entries is missing or
/// FirstChar and LastChar do not agree.
PerCode<Fixed16_16> ReadWidths(const store::Dictionary& font, Fixed16_16 missing);

/// The same over widths that the codes outside FirstChar to LastChar keep.
PerCode<Fixed16_16> ReadWidths(const store::Dictionary& font, const PerCode<Fixed16_16>& others);

}  // namespace qv::pdf::text
