/*
 * Switches the frame to another view by exchanging control identifiers, so that the new view takes
 * the frame's main pane. A view that does not exist or is already active changes nothing.
 */
#include "app/view_manager.h"

namespace qv::app {

void CTessikViewManager::ActivateView(ViewId id) {
  ui::CView* view = FindView(id);
  if (!view || view == m_frame.GetActiveView()) return;
  if (id == ViewId::Page) ShowToolBar();

  // The frame must already have a child in the main pane, since the result is dereferenced
  // unchecked.
  ui::CWnd& shown = *m_frame.GetDlgItem(ui::AFX_IDW_PANE_FIRST);
  if (&shown != view) {
    // The outgoing view takes the new one's identifier before that is overwritten. The two thus
    // stay distinct, and the next switch finds the right window in the main pane.
    shown.SetDlgCtrlID(view->GetDlgCtrlID());
    view->SetDlgCtrlID(ui::AFX_IDW_PANE_FIRST);
    shown.ShowWindow(false);
    view->ShowWindow(true);
  }
  m_frame.SetActiveView(*view);
  view->SetFocus();
  // Comes last, so that the layout is computed with the identifiers and visibility already
  // exchanged.
  m_frame.RecalcLayout();
}

}  // namespace qv::app
