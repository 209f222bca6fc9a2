// A modal dialog, built from a dialog resource.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/top_level_window.h"

namespace platform::ui {

/// A modal window built from a dialog resource. Enter gives it the command `IDOK`, and so does the OK button
/// that the title bar has unless the dialog adds `WS_NONAVDONEBUTTON` to its style.
class CDialog : public CTopLevelWnd {
 public:
  /// The result of a dialog that could not be shown, or that the end of the program closed.
  static constexpr int kAborted = -1;

  explicit CDialog(Id resource);

  /// Shows the dialog, once, and dispatches messages until `EndDialog`, whose result it returns.
  virtual int DoModal();

  /// Takes the dialog off the screen at once. Its controls can be read for as long as the object lives.
  void EndDialog(int result);

 protected:
  /// The control with this identifier, which the resource must have, of this class.
  template <typename Control = CWnd>
  Control& Item(Id id) const {
    return dynamic_cast<Control&>(*GetDlgItem(id));
  }

  /// Called when the controls exist and the first tab stop has the focus.
  virtual void OnInitDialog() {}
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  bool PreTranslateMessage(const Message& message) override;
  void OnSize(CSize client) override;

 private:
  void CreateControls();
  void FocusNextTabStop(bool backwards);

  const DialogResource* m_resource;
  std::vector<std::unique_ptr<CWnd>> m_controls;
  int m_result = kAborted;
};

}  // namespace platform::ui
