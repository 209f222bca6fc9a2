/*
 * Shows a document's outline as a tree beside the page and takes the page to the bookmark chosen.
 * SetDocViewContext clears the old tree and starts a BookmarkThread, which delivers its list
 * through PostItemsReady; a posted message then fills the tree. Choose finds the element behind
 * the selected item, closes the pane and queues an action on the page view. A count of resets ties
 * each message to the document it was posted for.
 */
#include "app/bookmark_view.h"

#include "app/content_display_view.h"
#include "app/frame.h"

namespace qv::app {
namespace {

using pdf::viewer::PageViewContext;

/// The outline has been read; the message carries the count of resets at that time.
constexpr ui::MessageWith<uintptr_t> kItemsReadyMessage{ui::WM_APP + 17};

/// The view and the element outlive the action: it is in the view's queue, and a document's page view
/// context goes before its bookmarks do.
class NavigateBookmarkAction final : public pdf::viewer::Action {
 public:
  NavigateBookmarkAction(PageViewContext& view, const BookmarkElement& element)
      : m_view(view), m_element(element) {}

  // An item's action wins over its destination: Dest is read only when there is no A.
  void Run() override {
    const pdf::store::Dictionary item = m_element.GetItem(m_view.Document().Store());
    if (const Optional<pdf::store::Dictionary> action = item.GetOptionalDictionary("A")) {
      m_view.Destinations().PerformAction(*action, m_view.UpdateLayout().CurrentPage());
    } else {
      m_view.Destinations().GoToDestination(item.Get("Dest"), m_view.UpdateLayout().CurrentPage());
    }
  }

 private:
  PageViewContext& m_view;
  const BookmarkElement& m_element;
};

}  // namespace

CBookmarkView::CBookmarkView(AppContext& ctx) : m_ctx(ctx) {
  MapCommands({
      {command::kSelect, [this] { Choose(); }},
      {command::kCancel, [this] { Leave(); }},
      // Back closes the pane before it does anything else.
      {ui::IDCANCEL, [this] { Leave(); }},
  });
  // A click on the button that opens or closes a branch must not also choose the bookmark, hence
  // the flag from OnLButtonDown.
  MapNotification(ui::NM_CLICK, kReflected, [this] {
    if (!m_pressedOnButton) Choose();
  });
  MapMessage(kItemsReadyMessage, [this](uintptr_t reset_count, const ui::Message&) {
    // A message can still be queued when the document changes. One posted at count 3 is dropped
    // once Reset has made the count 4.
    if (reset_count == m_resetCount) InsertItems();
  });
}

CTessikContentDisplayView& CBookmarkView::GetPageView() {
  return static_cast<CTessikContentDisplayView&>(*CTessikFrame::Of(*this).FindView(ViewId::Page));
}

// The tree's own commands come first; the rest go to the page view, so its commands still work
// while the tree is active.
const ui::CommandHandler* CBookmarkView::OnCmdMsg(Id command) {
  const ui::CommandHandler* own = CTreeView::OnCmdMsg(command);
  return own ? own : GetPageView().OnCmdMsg(command);
}

uint32_t CBookmarkView::PreCreateWindow(uint32_t style) {
  return style | ui::WS_TABSTOP | ui::TVS_HASBUTTONS | ui::TVS_HASLINES | ui::TVS_LINESATROOT;
}

void CBookmarkView::OnInitialUpdate() {
  const bool large = IsLargeScreen();
  SetImageList({ui::CBitmap(large ? bitmap::kBookmarkLarge : bitmap::kBookmarkSmall),
                large ? CSize{26, 32} : CSize{13, 16}, bitmap::kTransparent});
}

void CBookmarkView::OnActivateView(bool activated) {
  if (!activated) return;
  CTessikFrame::Of(*this).SetMenuBar(bar::kSelectCancel);
  // Selects an item only if there is none, so that returning to the pane keeps the user's place.
  if (const ui::HTREEITEM first = GetFirstVisibleItem(); first && !GetSelectedItem()) SelectItem(first);
}

void CBookmarkView::OnShowWindow(bool shown) {
  if (shown) {
    SetFocus();
  } else if (GetParentFrame().GetActiveView() == this) {
    GetPageView().SetFocus();
  }
}

bool CBookmarkView::OnKeyDown(ui::VirtualKey key, uint32_t) {
  if (key != ui::VK_RETURN) return false;
  Choose();
  return true;
}

bool CBookmarkView::OnLButtonDown(CPoint point) {
  // Noted at the press for the click notification that follows. Returning false leaves the press
  // to the tree itself.
  m_pressedOnButton = HitTest(point).on_button;
  return false;
}

void CBookmarkView::SetDocViewContext(pdf::viewer::DocViewContext* document) {
  // The same document again keeps the tree, with its selection and open branches.
  if (document == m_shown) return;
  Reset();
  m_shown = document;
  if (!document) return;
  CTessikBkmkViewBase& receiver = *this;
  // An error in starting the thread is dropped, and the tree just stays empty.
  Try(m_ctx, [&] { *m_thread = StartThread<BookmarkThread>(m_ctx, document->Store(), receiver); });
}

void CBookmarkView::Reset() {
  // The thread is let go before the list that it delivers to, and the new count makes messages
  // already queued stale. The tree's items go before the elements that hold their handles.
  m_thread->Reset();
  ++m_resetCount;
  DeleteChildren(nullptr);
  m_items->Reset();
}

void CBookmarkView::PostItemsReady(Owned<BookmarkList> items) {
  *m_items = std::move(items);
  // This runs on the outline thread, so the tree is filled later, when the window handles the
  // message.
  PostMessage(kItemsReadyMessage, m_resetCount);
}

void CBookmarkView::InsertItems() {
  for (BookmarkElement& element : **m_items) {
    // A parent comes before its children in the list, so its tree item is already set here. Null
    // puts the element at the root.
    const ui::HTREEITEM parent = element.GetParent() ? element.GetParent()->tree_item : nullptr;
    element.tree_item = InsertItem(parent, element.GetTitle(), {});
  }
}

// Searches the whole list, which is fast enough for a single choice. Gives null without a
// selection or before the list has arrived.
const BookmarkElement* CBookmarkView::FindElement(ui::HTREEITEM item) const {
  if (!item || !*m_items) return nullptr;
  for (const BookmarkElement& element : **m_items) {
    if (element.tree_item == item) return &element;
  }
  return nullptr;
}

void CBookmarkView::Choose() {
  const BookmarkElement* element = FindElement(GetSelectedItem());
  // The page takes its whole room first, so that a destination that fits it fits what is shown.
  Leave();
  PageViewContext* view = GetPageView().GetPageViewContext();
  // Without an element or an open page view, choosing just closes the pane.
  if (element && view) {
    Try(m_ctx, [&] { view->Actions().Post(New<NavigateBookmarkAction>(m_ctx, *view, *element)); });
  }
}

void CBookmarkView::Leave() {
  CTessikFrame& frame = CTessikFrame::Of(*this);
  frame.ActivateView(ViewId::Page);
  frame.GetSplitPane().SetOpen(false);
}

}  // namespace qv::app
