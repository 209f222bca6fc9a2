/*
 * Carries the behaviour shared by the shell's dialogs: registration with the frame while a dialog
 * runs, closing by a posted message, and the setup of soft keys, fonts and translations.
 */
#include "app/dialogs/dialog.h"

#include "app/frame.h"
#include "app/language.h"
#include "platform/ui/device.h"

namespace qv::app {
namespace {

constexpr ui::MessageId kCloseDialogMessage = ui::WM_APP + 2;

}  // namespace

CTessikDialog::CTessikDialog(Id resource, CTessikFrame& owner) : CDialog(resource), m_owner(owner) {
  // OnCancel is virtual, so a derived dialog decides what a request to close does.
  MapMessage(kCloseDialogMessage, [this](const ui::Message&) { OnCancel(); });
}

int CTessikDialog::DoModal() {
  ui::CloseInputMethod();
  m_owner.m_dialogs.push_back(this);
  const int result = CDialog::DoModal();
  // Nested dialogs end in reverse order, so the last entry is this one. It must go before the
  // hand-over resumes, or the frame would still find an ended dialog there.
  m_owner.m_dialogs.pop_back();
  m_owner.ResumeHandOver();
  return result;
}

void CTessikDialog::RequestClose() { PostMessage(kCloseDialogMessage); }

void CTessikDialog::Localize(Id soft_keys, std::initializer_list<Id> small_texts) {
  if (!GetMenuBar().InsertMenuBar(soft_keys)) return EndDialog(kAborted);
  if (soft_keys != ui::CCommandBar::kEmpty) ModifyStyle(0, ui::WS_NONAVDONEBUTTON);
  for (const Id control : small_texts) FixDialogFont(Item(control));
  TranslateDialog(*this);
  TranslateSoftKeys(GetMenuBar());
}

void CTessikDialog::OnHelp() { ShowHelp(); }

}  // namespace qv::app
