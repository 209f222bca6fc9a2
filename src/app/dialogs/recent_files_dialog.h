#pragma once

#include "app/dialogs/dialog.h"
#include "app/recent_files.h"

namespace qv::app {

/// Lists the recent files that still exist. A chosen one goes to the callback before `DoModal` returns
/// `IDOK`.
class CRecentFileDlg final : public CTessikDialog {
 public:
  static constexpr int kCancelled = -1;
  /// The frame now shows the folder browser.
  static constexpr int kBrowsing = -2;

  /// Unless `may_cancel`, there is nothing to go back to, and leaving the dialog ends the program.
  CRecentFileDlg(CTessikFrame& owner, bool may_cancel, FileChosenCallback on_chosen);

 private:
  void FillList();
  void Choose();
  void Browse();
  void Leave();

  void OnInitDialog() override;
  void OnSize(CSize client) override;

  const bool m_mayCancel;
  const FileChosenCallback m_onChosen;
};

}  // namespace qv::app
