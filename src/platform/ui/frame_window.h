// The main window, which owns the views, and its tool bar.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/top_level_window.h"
#include "platform/ui/view.h"

namespace platform::ui {

/// The identifier of the view that fills the frame.
inline constexpr Id AFX_IDW_PANE_FIRST = 0xE900;

/// A bar that keeps its height and lies along the bottom of its frame while it is shown.
class CToolBar : public CWnd {};

/// The main window. It owns the views; destroying it ends the program.
class CFrameWnd : public CTopLevelWnd {
 public:
  /// Creates `view` as a hidden child, adds it to `document` and sends it `WM_INITIALUPDATE`.
  CView& CreateView(std::unique_ptr<CView> view, Id id, CDocument& document);

  CView* GetActiveView() const { return m_activeView; }
  /// Tells the view that was active, and then `view`, unless they are the same.
  void SetActiveView(CView& view);

  /// Places the toolbars and gives the first pane what they leave.
  void RecalcLayout();

  /// Captions the frame with the program's title, followed by the document's if it has one.
  void OnUpdateFrameTitle(CStringView document_title);

  /// Shows a message box on behalf of the frame or its document.
  virtual Id MessageBox(CStringView text, CStringView caption, uint32_t type);

  /// The active view, the frame itself, then the application.
  const CommandHandler* OnCmdMsg(Id command) override;
  void DestroyWindow() override;

 protected:
  /// Closes the document.
  void OnClose() override;
  void OnSize(CSize) override { RecalcLayout(); }
  void OnSetFocus() override;
  /// Asks the update handlers how each item is to be offered.
  void OnInitMenuPopup(std::vector<MenuItem>& items) override;

 private:
  std::vector<std::unique_ptr<CView>> m_views;
  CView* m_activeView = nullptr;
};

}  // namespace platform::ui
