#pragma once

#include "app/bookmark_thread.h"
#include "pdf/viewer/doc_view_context.h"
#include "platform/ui/tree_view.h"

namespace qv::app {

class CTessikContentDisplayView;

/// The document's outline as a tree, in the split pane. A fiber reads the outline, and the tree is filled in
/// one go when it is done. The keys and the opening of the tree only select an item, so that the reader keeps
/// the place; Select, Enter or a tap on an item takes the page view there, closes the pane and gives the page
/// view the focus back. Cancel and Back close the pane.
class CBookmarkView final : public ui::CTreeView, private CTessikBkmkViewBase {
 public:
  explicit CBookmarkView(AppContext& ctx);

  /// What it does not handle goes to the page view, so that the toolbar works while the tree has the focus.
  const ui::CommandHandler* OnCmdMsg(Id command) override;

 private:
  CTessikContentDisplayView& GetPageView();
  void SetDocViewContext(pdf::viewer::DocViewContext* document);
  void Reset();
  void InsertItems();
  /// The element that the tree item shows, or null.
  const BookmarkElement* FindElement(ui::HTREEITEM item) const;
  /// Goes to the selected item, and leaves.
  void Choose();
  /// Closes the pane, and gives the page view the keys.
  void Leave();

  void PostItemsReady(Owned<BookmarkList> items) override;

  uint32_t PreCreateWindow(uint32_t style) override;
  void OnInitialUpdate() override;
  void OnUpdate(void* hint) override { SetDocViewContext(static_cast<pdf::viewer::DocViewContext*>(hint)); }
  void OnActivateView(bool activated) override;
  void OnShowWindow(bool shown) override;
  bool OnKeyDown(ui::VirtualKey key, uint32_t flags) override;
  bool OnLButtonDown(CPoint point) override;

  AppContext& m_ctx;
  pdf::viewer::DocViewContext* m_shown = nullptr;
  bool m_pressedOnButton = false;  ///< A tap on an item's button only opens or closes the item.
  uintptr_t m_resetCount = 0;      ///< Tells a message about this outline from one about an earlier one.
  Unchained<Owned<BookmarkList>> m_items;
  Unchained<ThreadHandle> m_thread;
};

}  // namespace qv::app
