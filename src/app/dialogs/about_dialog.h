#pragma once

#include "app/dialogs/dialog.h"

namespace qv::app {

/// Shows the product's name, its legal notice and its version.
class CAboutDlg final : public CTessikDialog {
 public:
  explicit CAboutDlg(CTessikFrame& owner) : CTessikDialog(dialog::kAbout, owner) {}

 private:
  void OnInitDialog() override;
  void OnSize(CSize client) override;
};

}  // namespace qv::app
