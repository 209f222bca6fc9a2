/*
 * Ties the main window to its views, document and application: it places the panes, routes
 * commands and turns closing into the end of the program. The active view is the hub, as it gets
 * the focus, is asked first for commands and leads to the document that is to be closed.
 */
#include "platform/ui/frame_window.h"

#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/device.h"
#include "platform/ui/document.h"

namespace platform::ui {

CView& CFrameWnd::CreateView(std::unique_ptr<CView> view, Id id, CDocument& document) {
  CView& created = *m_views.emplace_back(std::move(view));
  created.Create(WS_CHILD | WS_BORDER, {}, this, id);
  // The view is linked before the initial update, so that its handler can already reach the
  // document.
  document.AddView(created);
  created.SendMessage(WM_INITIALUPDATE);
  return created;
}

void CFrameWnd::SetActiveView(CView& view) {
  if (m_activeView == &view) return;
  // The new view is stored before either is told, so both handlers see it as the active one.
  if (CView* previous = std::exchange(m_activeView, &view)) previous->OnActivateView(false);
  view.OnActivateView(true);
}

void CFrameWnd::RecalcLayout() {
  CRect free = GetClientRect();
  for (CWnd* child : GetChildren()) {
    if (!dynamic_cast<CToolBar*>(child)) continue;
    // Bars stack upwards from the bottom in child order. With 640 pixels and visible bars of 40
    // and 30, they start at 600 and 570, and the pane gets the rest. A hidden bar is placed too,
    // but takes no room.
    const int top = free.bottom - child->GetWindowRect().Height();
    child->MoveWindow({free.left, top, free.right, free.bottom});
    if (child->IsWindowVisible()) free.bottom = top;
  }
  if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) pane->MoveWindow(free);
}

void CFrameWnd::OnUpdateFrameTitle(CStringView document_title) {
  CString caption(AfxGetApp().GetTitle());
  if (!document_title.empty()) caption.append(u" - ").append(document_title);
  SetWindowText(caption);
}

Id CFrameWnd::MessageBox(CStringView text, CStringView caption, uint32_t type) {
  // The qualifier is needed: a plain MessageBox would name this method and call it again.
  return ui::MessageBox(text, caption, type);
}

const CommandHandler* CFrameWnd::OnCmdMsg(Id command) {
  const CommandHandler* handler = m_activeView ? m_activeView->OnCmdMsg(command) : nullptr;
  if (!handler) handler = CTopLevelWnd::OnCmdMsg(command);
  return handler ? handler : AfxGetApp().OnCmdMsg(command);
}

void CFrameWnd::DestroyWindow() {
  CTopLevelWnd::DestroyWindow();
  PostQuitMessage();
}

void CFrameWnd::OnClose() {
  // The document decides what closing means, since OnCloseDocument can be overridden. Its own
  // version calls DestroyWindow, not OnClose, so this does not recurse.
  if (CDocument* document = m_activeView ? m_activeView->GetDocument() : nullptr) {
    document->OnCloseDocument();
  } else {
    DestroyWindow();
  }
}

void CFrameWnd::OnSetFocus() {
  if (m_activeView) m_activeView->SetFocus();
}

void CFrameWnd::OnInitMenuPopup(std::vector<MenuItem>& items) {
  for (MenuItem& item : items) {
    // Items with command 0 keep the state they came with.
    if (item.command == 0) continue;
    const CommandState state = GetCommandState(item.command);
    item.enabled = state.enabled;
    item.checked = state.checked;
  }
}

}  // namespace platform::ui
