#include "platform/ui/view.h"

#include "platform/ui/document.h"
#include "platform/ui/frame_window.h"

namespace platform::ui {

CView::CView() {
  MapMessage(WM_INITIALUPDATE, [this](const Message&) { OnInitialUpdate(); });
}

CView::~CView() {
  if (m_document) m_document->RemoveView(*this);
}

CFrameWnd& CView::GetParentFrame() { return static_cast<CFrameWnd&>(GetTopLevelParent()); }

const CommandHandler* CView::OnCmdMsg(Id command) {
  if (const CommandHandler* own = CWnd::OnCmdMsg(command)) return own;
  return m_document ? m_document->OnCmdMsg(command) : nullptr;
}

void CView::OnSetFocus() { GetParentFrame().SetActiveView(*this); }

}  // namespace platform::ui
