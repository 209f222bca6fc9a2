// A view that shows a tree of items, each with a text and two pictures.
#pragma once

#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

/// An item of a tree, valid until it is deleted. As a parent, null stands for the tree itself.
using HTREEITEM = struct TreeItem*;

// Every tree has buttons and lines and none can be dragged, so only `TVS_LINESATROOT` makes a difference.
inline constexpr uint32_t TVS_HASBUTTONS = 0x0001;
inline constexpr uint32_t TVS_HASLINES = 0x0002;
inline constexpr uint32_t TVS_LINESATROOT = 0x0004;
inline constexpr uint32_t TVS_DISABLEDRAGDROP = 0x0010;

/// A view that is a tree. It notifies `TVN_SELCHANGED` when an item becomes selected, by whatever means, and
/// `NM_CLICK` after a tap on an item.
class CTreeView : public CView {
 public:
  /// Places in the image list.
  struct Images {
    int normal = 0;
    int selected = 0;
  };

  struct Hit {
    HTREEITEM item = nullptr;
    bool on_button = false;
  };

  void SetImageList(const CImageList& images);

  /// Appends an item to the children of `parent`.
  HTREEITEM InsertItem(HTREEITEM parent, CStringView text, Images images);
  /// Emptied of every item, the tree shows its top again.
  void DeleteChildren(HTREEITEM parent);

  std::vector<HTREEITEM> GetChildItems(HTREEITEM parent) const;
  bool ItemHasChildren(HTREEITEM item) const;
  Images GetItemImages(HTREEITEM item) const;
  void SetItemImages(HTREEITEM item, Images images);

  /// An item without children never counts as expanded.
  bool IsExpanded(HTREEITEM item) const;
  void Expand(HTREEITEM item, bool expand);

  HTREEITEM GetSelectedItem() const;
  void SelectItem(HTREEITEM item);
  HTREEITEM GetFirstVisibleItem() const;
  Hit HitTest(CPoint point) const;

 protected:
  std::unique_ptr<Peer> CreatePeer() override;
};

}  // namespace platform::ui
