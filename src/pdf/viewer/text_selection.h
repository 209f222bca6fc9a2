// Here, not in src/pdf/textextract: `HighlightRange` asks the viewer's document whether a page has been read.
// Selecting a view's text, and the highlight range of a document.
#pragma once

#include "pdf/textextract/text_position.h"
#include "pdf/viewer/navigator.h"
#include "runtime/packed_point.h"

// Between ranges of text and places on the pages. All of this plays pages, so it may yield and raises what
// their content raises.

namespace qv::pdf::viewer {

class DocViewContext;
class PageViewContext;

/// Selects the text of `document` that a drag from one point of `layout` to another covers. If it covers
/// none, the selection stays as it is.
void SelectTextBetween(DocViewContext& document, const PageLayout& layout, BigPoint start, BigPoint end);

/// Shows what is selected on the selection's first page, or just that page if the text there takes up no
/// room.
void ScrollSelectionIntoView(PageViewContext& view, ScrollPlacement placement);

}  // namespace qv::pdf::viewer

namespace qv::pdf::textextract {

/// Appends a quadrilateral, in the page's own space, for each run of the range's text on that page. A page
/// that has not been requested yet has none.
void HighlightRange(viewer::DocViewContext& document, PathPoints& quads, int32_t page,
                    const TextRange& range);

}  // namespace qv::pdf::textextract
