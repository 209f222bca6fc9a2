/*
 * Walks the link annotations of a page and puts links in reading order. The walk hands each shown
 * link to a visitor, with its rectangle read relative to the page's origin; the comparison then
 * works on layout positions, by page, by line and within the line.
 */
#include "pdf/viewer/link_record.h"

#include <tuple>

#include "pdf/document/page_geometry.h"
#include "pdf/document/page_tree.h"
#include "pdf/viewer/annotations.h"

namespace qv::pdf::viewer {

void ForEachLink(store::DocumentStore& store, int32_t page, FunctionRef<bool(const LinkRecord&)> visit) {
  const store::Dictionary page_object = document::GetPage(store, page);
  const Optional<store::Array> annotations = page_object.GetOptionalArray("Annots");
  if (!annotations) return;
  const WidePoint origin = document::GetPageOrigin(page_object);
  for (size_t index = 0; index < annotations->Size(); ++index) {
    YieldIfAllowed(store.Context());
    const Optional<store::Dictionary> shown = ShownAnnotation(annotations->Get(index));
    // Skipped annotations still use up an index, so a link's index remains its place in the whole
    // array.
    if (!shown || shown->GetName("Subtype") != "Link") continue;
    const store::Dictionary& annotation = *shown;
    const FixedRect rect = document::ReadPageRect(annotation.GetArray("Rect"), origin);
    if (!visit({page, static_cast<int32_t>(index), annotation, rect})) return;
  }
}

bool LinkOrder::Before(const LinkPosition& a, const LinkPosition& b) const {
  const auto line = [](const LinkPosition& link) {
    return std::tuple(link.page, link.rect.y0, link.rect.y1);
  };
  if (line(a) != line(b)) return line(a) < line(b);
  if (left_to_right)
    return std::tuple(a.rect.x0, a.rect.x1, a.index) < std::tuple(b.rect.x0, b.rect.x1, b.index);

  // Touching counts as sharing: with current at 100 to 200, a link that starts at 200 shares
  // columns and one at 201 does not. The return below tests current before this runs.
  const auto in_line = [&](const LinkPosition& link) {
    return link.rect.x0 <= current->rect.x1 && current->rect.x0 <= link.rect.x1;
  };
  return current && in_line(a) && !in_line(b);
}

}  // namespace qv::pdf::viewer
