// A window without a parent: a frame, a dialog or a message box, in the screen's stack.
#pragma once

#include <optional>

#include "platform/ui/command_bar.h"
#include "platform/ui/window.h"

namespace platform::ui {

/// A window without a parent: a frame, a dialog or a message box. They lie on the screen in a stack. The one
/// on top gets the input and shows its caption and its soft keys.
class CTopLevelWnd : public CWnd {
 public:
  enum class Placement {
    BetweenBars,  ///< Fills what the title bar and the soft keys leave.
    FullScreen,
    Overlay,  ///< Between the bars, with the window beneath showing through.
  };

  ~CTopLevelWnd() override;

  /// Creates the window on top of the stack.
  bool CreateOnScreen(Placement placement);
  void DestroyWindow() override;

  Placement GetPlacement() const { return m_placement; }
  void SetPlacement(Placement placement);

  CCommandBar& GetMenuBar() { return m_menuBar; }
  CWnd& GetFocus() { return m_focus ? *m_focus : *this; }

  /// Inverts the outline of `rect` over all children, in place of the outline drawn before.
  void DrawDragFrame(std::optional<CRect> rect);

 protected:
  /// Back gives the command `IDCANCEL`.
  bool PreTranslateMessage(const Message& message) override;

  /// Dispatches messages until the window is destroyed.
  void RunModalLoop();

 private:
  friend class CWnd;

  /// Returns whether the focus was elsewhere.
  bool MoveFocusTo(CWnd& window);

  Placement m_placement = Placement::BetweenBars;
  CCommandBar m_menuBar;
  CWnd* m_focus = nullptr;
  std::function<void()> m_endLoop;
};

}  // namespace platform::ui
