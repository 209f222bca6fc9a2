#pragma once

#include "pdf/textextract/text_extract_context.h"
#include "pdf/textextract/text_position.h"
#include "runtime/packed_point.h"

namespace qv::pdf::textextract {

/// Appends a closed quadrilateral, in the page's own space, for each run of the range's text on that page. A
/// run of nothing but spaces has none, nor have those after the first few thousand. May yield, and raises
/// what the page's content raises.
void HighlightRange(const TextExtractContext& context, PathPoints& quads, int32_t page,
                    const TextRange& range);

}  // namespace qv::pdf::textextract
