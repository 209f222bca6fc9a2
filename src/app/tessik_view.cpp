/*
 * Opens recent files from the start list and passes keys on to the page view. The selection mark
 * is used as an index into the frame's recent files. Enter and the Open command lead to the same
 * method, which also closes the split pane after opening.
 */
#include "app/tessik_view.h"

#include "app/frame.h"

namespace qv::app {

CTessikView::CTessikView() {
  MapCommands({{ui::ID_FILE_OPEN, [this] { OpenSelectedRecentFile(); }}});
}

void CTessikView::OpenSelectedRecentFile() {
  CTessikFrame& frame = CTessikFrame::Of(*this);
  const RecentFiles& files = frame.GetRecentFiles();
  // Without a mark, or with one past the end of the array, the first place is used, which holds
  // the most recent file.
  const size_t mark = GetSelectionMark().value_or(0);
  // A copy, so that the path stays the same even if the list is reordered while the file opens.
  const CString path = files[mark < files.size() ? mark : 0];
  if (path.empty()) return;
  frame.OpenFile(path);
  frame.GetSplitPane().SetOpen(false);
}

bool CTessikView::OnKeyDown(ui::VirtualKey key, uint32_t flags) {
  const CTessikFrame& frame = CTessikFrame::Of(*this);
  // Keys can arrive here while the page view is the active one. They are forwarded to it, and its
  // answer is returned.
  if (frame.GetActiveView() == frame.FindView(ViewId::Page)) {
    return frame.GetActiveView()->SendMessage(ui::WM_KEYDOWN, key, flags);
  }
  if (key == ui::VK_RETURN) OpenSelectedRecentFile();
  // Enter counts as handled even when the chosen place was empty and nothing opened.
  return key == ui::VK_RETURN;
}

// Hiding this view must not bring back a toolbar that the folder browser has just put away.
void CTessikView::OnShowWindow(bool shown) {
  if (shown) CTessikFrame::Of(*this).GetToolBar().ShowWindow(true);
}

}  // namespace qv::app
