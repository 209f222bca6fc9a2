// Asks for the password of an encrypted document.
#pragma once

#include "app/dialogs/dialog.h"

namespace qv::app {

class CPasswordDialog final : public CTessikDialog {
 public:
  explicit CPasswordDialog(CTessikFrame& owner) : CTessikDialog(dialog::kPassword, owner) {}

  /// What was typed, once the dialog has ended with `IDOK`. The caller wipes it after use.
  CString GetPassword() const { return Item(control::kPassword).GetWindowText(); }

 private:
  void OnInitDialog() override { Localize(bar::kOkCancel, {control::kPrompt}); }
};

}  // namespace qv::app
