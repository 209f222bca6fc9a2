/*
 * Keeps track of which link of a view has the focus and carries out what it points to. A press
 * focuses a link and marks it pressed, a drag sets or clears that mark, and a release follows the
 * link before the press is ended. Without a pointer, FocusNextLink picks a visible link, and a
 * queued action leads to the same FollowFocusedLink. Changes of focus or mark redraw the link
 * overlays.
 */
#include "pdf/viewer/link_focus.h"

#include "pdf/viewer/action_queue_thread.h"
#include "pdf/viewer/destination_follower.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/view_canvas.h"
#include "pdf/viewer/visible_page.h"

namespace qv::pdf::viewer {
namespace {

// Holds a plain reference, so the LinkFocus that posted it has to live until the action has run or
// been dropped.
class FollowLinkAction final : public Action {
 public:
  explicit FollowLinkAction(LinkFocus& links) : links_(links) {}

  void Run() override { links_.FollowFocusedLink(); }

 private:
  LinkFocus& links_;
};

}  // namespace

void LinkFocus::ShowFrames(bool show) {
  if (std::exchange(shows_frames_, show) != show) view_.ForceFullRedraw();
}

LinkPosition LinkFocus::PositionOf(const LinkRecord& link) const {
  return {link.page, link.index, view_.UpdateLayout().PageRectToLayout(link.page, link.rect)};
}

const LinkRecord* LinkFocus::VisibleFocus() const {
  const PageLayout& layout = view_.UpdateLayout();
  // The grid is asked first, so a focus on a page without a cell is never converted to layout
  // space. The pointer returned leads into focus_ and goes stale once the focus is replaced.
  const bool visible =
      focus_ && layout.Grid().Contains(focus_->page) && PositionOf(*focus_).rect.Meets(layout.ViewRect());
  return visible ? &*focus_ : nullptr;
}

void LinkFocus::SetFocusedLink(Optional<LinkRecord> link) {
  if (!link && !focus_) return;
  focus_ = std::move(link);
  RedrawLinkOverlays();
}

void LinkFocus::SetPressed(bool pressed) {
  if (focus_ && std::exchange(focus_->pressed, pressed) != pressed) RedrawLinkOverlays();
}

void LinkFocus::RedrawLinkOverlays() {
  view_.DrawUnderLock([&] {
    for (const VisiblePageHandle& page : canvas_.Pages()) page->RedrawLinkOverlays();
  });
}

Optional<LinkRecord> LinkFocus::LinkAtPoint(BigPoint position) const {
  const PagePoint hit = view_.UpdateLayout().PageAtPoint(position);
  Optional<LinkRecord> found;
  if (!document_.PageInfos().IsPageAvailable(hit.page)) return found;
  ForEachLink(document_.Store(), hit.page, [&](const LinkRecord& link) {
    // Where links overlap, the one with the lowest annotation index wins, because the walk stops
    // at the first hit.
    if (link.rect.Contains(hit.point)) found.Set(link);
    return !found;
  });
  return found;
}

void LinkFocus::FocusNextLink() {
  LinkOrder order = {.left_to_right = mode_ == LinkMode::FollowsView};
  if (const LinkRecord* focus = VisibleFocus()) order.current = PositionOf(*focus);

  Optional<LinkRecord> best;
  const PageRange pages = view_.UpdateLayout().VisiblePages();
  // The order compares pages first, so the first page with a candidate holds the answer and later
  // ones need no walk.
  for (int32_t page = pages.first; page < pages.end && !best; ++page) {
    if (!document_.PageInfos().IsPageAvailable(page)) continue;
    ForEachLink(document_.Store(), page, [&](const LinkRecord& link) {
      const LinkPosition position = PositionOf(link);
      const bool counts = position.rect.Meets(view_.Layout().ViewRect()) &&
                          (!order.current || order.Before(*order.current, position));
      // One pass keeps the earliest link after the current one. The comparison is strict, so the
      // current link does not follow itself.
      if (counts && (!best || order.Before(position, PositionOf(*best)))) best.Set(link);
      return true;
    });
  }
  SetFocusedLink(std::move(best));
}

void LinkFocus::RefreshLinkFocus() {
  if (mode_ == LinkMode::FollowsView && !VisibleFocus()) FocusNextLink();
}

void LinkFocus::PostFollowLink() { actions_.Post(New<FollowLinkAction>(ctx_, *this)); }

void LinkFocus::FollowFocusedLink() {
  SetPressed(false);
  if (const LinkRecord* link = VisibleFocus()) FollowLink(link->page, link->annotation);
}

void LinkFocus::FollowLink(int32_t page, const store::Dictionary& annotation) {
  if (const Optional<store::Dictionary> action = annotation.GetOptionalDictionary("A")) {
    destinations_.PerformAction(*action, page);
  } else {
    destinations_.GoToDestination(annotation.Get("Dest"), page);
  }
}

bool LinkFocus::IsOverFocus(BigPoint position) const {
  const PagePoint hit = view_.UpdateLayout().PageAtPoint(position);
  return focus_ && hit.page == focus_->page && focus_->rect.Contains(hit.point);
}

bool LinkFocus::PressLinkAt(BigPoint position) {
  if (mode_ == LinkMode::Inactive) return false;
  Optional<LinkRecord> link = LinkAtPoint(position);
  if (!link) return false;
  // Set before the link is handed over, so that one redraw shows both focus and press.
  link->pressed = true;
  SetFocusedLink(std::move(link));
  return true;
}

void LinkFocus::DragTo(BigPoint position) { SetPressed(IsOverFocus(position)); }

void LinkFocus::ReleaseAt(BigPoint position) {
  // Following comes first, since CancelPress drops the focus in every mode but Sticky.
  if (IsOverFocus(position)) FollowFocusedLink();
  CancelPress();
}

void LinkFocus::CancelPress() {
  if (mode_ == LinkMode::Sticky) return SetPressed(false);
  SetFocusedLink({});
}

}  // namespace qv::pdf::viewer
