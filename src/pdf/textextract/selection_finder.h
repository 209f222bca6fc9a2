// Finds the text that a drag over one page or several selects.
#pragma once

#include <optional>

#include "pdf/textextract/text_extract_context.h"
#include "pdf/textextract/text_position.h"

namespace qv::pdf::textextract {

/// A drag over text. It covers an area of its first page, an area of its last, and all of the pages between
/// them.
struct SelectionRequest {
  /// The point and the area are in the page's own space.
  struct End {
    int32_t page;
    FixedPoint point;
    FixedRect area;
  };

  End first;
  End last;  ///< On the same page, with the same area, or on a later one.
};

/// The text from the covered character that is nearest to one point of the drag to the one nearest to the
/// other. Where the drag covers nothing on the page of a point, the range goes as far that way as the covered
/// text does. Nothing if the drag covers no text.
///
/// Leaves out the pages that are not available. May yield, and raises what the content of the others raises.
std::optional<TextRange> FindSelection(const TextExtractContext& context, const SelectionRequest& request,
                                       FunctionRef<bool(int32_t page)> is_available);

}  // namespace qv::pdf::textextract
