// Here, not in src/pdf/textextract: a highlight asks the viewer's document whether a page has been read.
#include "pdf/viewer/text_selection.h"

#include "pdf/textextract/highlight.h"
#include "pdf/textextract/selection_finder.h"
#include "pdf/viewer/document_representations.h"
#include "pdf/viewer/page_view_context.h"

namespace qv::pdf::viewer {
namespace {

using textextract::SelectionRequest;

/// In pixels, around a selection that is scrolled into view.
constexpr int32_t kSelectionMargin = 5;

constexpr size_t kPointsPerChunk = 64;

/// The end of a drag at `position`, which covers its page from there to `corner`.
SelectionRequest::End DragEnd(const PageLayout& layout, BigPoint position, BigPoint corner) {
  const PagePoint at = layout.PageAtPoint(position);
  return {at.page, at.point,
          layout.ViewRectToPageSpace(BigRect::FromCorners(position, corner).Normalize(), at.page)};
}

SelectionRequest RequestBetween(const PageLayout& layout, BigPoint start, BigPoint end) {
  const int32_t first = layout.PageAtPoint(start).page;
  const int32_t last = layout.PageAtPoint(end).page;
  if (first > last) return RequestBetween(layout, end, start);
  if (first == last) return {DragEnd(layout, start, end), DragEnd(layout, end, start)};
  return {DragEnd(layout, start, layout.PageRect(first).rect.FarCorner()),
          DragEnd(layout, end, layout.PageRect(last).rect.Origin())};
}

}  // namespace

void SelectTextBetween(DocViewContext& document, const PageLayout& layout, BigPoint start, BigPoint end) {
  const auto range = FindSelection(document.Caches().ForText(), RequestBetween(layout, start, end),
                                   [&](int32_t page) { return document.PageInfos().IsPageAvailable(page); });
  if (range) document.SetSelection(*range);
}

void ScrollSelectionIntoView(PageViewContext& view, ScrollPlacement placement) {
  const std::optional<textextract::TextRange> selection = view.Document().Selection();
  if (!selection) return;
  const int32_t page = selection->start.page;
  PathPoints quads(view.Context(), kPointsPerChunk);
  textextract::HighlightRange(view.Document(), quads, page, *selection);
  // A search can rest on a page for so long that its geometry has been evicted.
  if (!view.Document().PageInfos().PageAvailable(page)) return;
  if (quads.empty()) {
    view.Navigation().GoToPage(page);
  } else {
    view.Navigation().ScrollRectIntoView(page, PackedPointBounds(quads.All()), placement, kSelectionMargin);
  }
}

}  // namespace qv::pdf::viewer

namespace qv::pdf::textextract {

void HighlightRange(viewer::DocViewContext& document, PathPoints& quads, int32_t page,
                    const TextRange& range) {
  if (!document.PageInfos().IsPageAvailable(page)) return;
  const PathPoints* known = document.Selection() == range ? document.KnownHighlight(page) : nullptr;
  if (!known) return HighlightRange(document.Caches().ForText(), quads, page, range);
  for (const PackedPoint point : known->All()) quads.Push(point);
}

}  // namespace qv::pdf::textextract
