/*
 * Finds pages by index, works out how much of the back buffer a scroll can keep, and lets an old
 * list abandon the pages that its successor lacks.
 */
#include "pdf/viewer/visible_page_list.h"

#include "pdf/viewer/visible_page.h"

namespace qv::pdf::viewer {

VisiblePageHandle VisiblePageList::Find(int32_t index) const {
  if (pages_.empty()) return nullptr;
  // An index before the first page gives a negative difference, which becomes a huge size_t and
  // fails the bound below: with page 4 in front, index 2 gives -2 and so null.
  const size_t position = index - pages_.Front()->Index();
  return position < pages_.size() ? pages_[position] : nullptr;
}

Optional<ScrollReuse> VisiblePageList::CheckReuse(AppContext& ctx, const PageLayout& layout) const {
  const BigRect& view = layout.ViewRect();
  ScrollReuse reuse = {std::nullopt, Region(ctx, view.RelativeTo(view.Origin()))};
  for (const VisiblePageHandle& page : pages_) {
    if (!layout.VisiblePages().Contains(page->Index())) continue;
    const PageFrame now = layout.PageRect(page->Index());
    if (!now.rect.Meets(view)) continue;

    const PagePlacement& before = page->Placement();
    // Each origin is taken relative to the view of its own time, so a page that stood at 100 and
    // now stands at 40 has moved by -60. The first kept page sets the offset that the others must
    // match.
    const BigPoint move =
        (now.rect.Origin() - view.Origin()) - (before.frame.rect.Origin() - before.view_origin);
    if (now.matrix != before.frame.matrix || now.rect.Size() != before.frame.rect.Size() ||
        reuse.offset.value_or(move) != move) {
      return {};
    }
    reuse.offset = move;
    reuse.exposed.CombineWith(Region(ctx, now.rect.RelativeTo(view.Origin())), RegionOperation::Difference);
  }
  return reuse;
}

void VisiblePageList::AbandonMissing(const VisiblePageList& successor) const {
  for (const VisiblePageHandle& page : pages_) {
    if (!successor.Find(page->Index())) page->Abandon();
  }
}

void VisiblePageList::AbandonAll() const {
  for (const VisiblePageHandle& page : pages_) page->Abandon();
}

size_t VisiblePageList::CountPagesToRender() const {
  return std::ranges::count_if(pages_, &VisiblePage::NeedsRendering);
}

VisiblePageHandle VisiblePageList::TakeNextToRender() const {
  const auto* found = std::ranges::find_if(pages_, &VisiblePage::NeedsRendering);
  return found != pages_.end() ? *found : nullptr;
}

}  // namespace qv::pdf::viewer
