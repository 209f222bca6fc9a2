// Knows the frame's views and lets one of them fill it.
#pragma once

#include <array>

#include "app/resources.h"
#include "platform/ui/frame_window.h"

namespace qv::app {

enum class ViewId { Placeholder, FileBrowser, Page, Bookmarks };

/// Knows the frame's views and lets one of them fill it. The bookmark tree never does: it lives in the split
/// pane, and is active beside the page view.
class CTessikViewManager {
 public:
  void RegisterView(ViewId id, ui::CView& view) { m_views[static_cast<size_t>(id)] = &view; }

  /// Null until that view is registered.
  ui::CView* FindView(ViewId id) const { return m_views[static_cast<size_t>(id)]; }

  /// Shows the view in place of the one that fills the frame, and gives it the focus.
  void ActivateView(ViewId id);

 protected:
  explicit CTessikViewManager(ui::CFrameWnd& frame) : m_frame(frame) {}
  ~CTessikViewManager() = default;

  /// Called before the page view is shown.
  virtual void ShowToolBar() = 0;

 private:
  ui::CFrameWnd& m_frame;
  std::array<ui::CView*, 4> m_views{};
};

}  // namespace qv::app
