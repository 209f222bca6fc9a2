#pragma once

#include <initializer_list>

#include "app/resources.h"
#include "platform/ui/dialog.h"

namespace qv::app {

class CTessikFrame;

/// The base of the shell's dialogs. While one runs it stands on the frame's stack, so that the frame can
/// close it when a second instance hands over a file.
class CTessikDialog : public ui::CDialog {
 public:
  int DoModal() override;

  /// Has the message loop cancel the dialog, unless it has ended by then.
  void RequestClose();

 protected:
  CTessikDialog(Id resource, CTessikFrame& owner);

  CTessikFrame& GetOwner() const { return m_owner; }

  /// What every dialog does when it starts: shows the soft keys, makes the fonts of the given controls
  /// legible and translates everything. A dialog without soft keys keeps the title bar's OK.
  void Localize(Id soft_keys, std::initializer_list<Id> small_texts = {});

 private:
  void OnHelp() override;

  CTessikFrame& m_owner;
};

}  // namespace qv::app
