/*
 * Moves a find request into the controls when the dialog starts and back out of them on OK.
 * kOptions pairs each check box with its search option for both directions, so the two cannot
 * drift apart.
 */
#include "app/dialogs/find_dialog.h"

#include "platform/ui/controls.h"

namespace qv::app {
namespace {

using pdf::textextract::SearchOptions;

constexpr std::pair<Id, bool SearchOptions::*> kOptions[] = {
    {control::kMatchCase, &SearchOptions::match_case},
    {control::kWholeWord, &SearchOptions::whole_word},
    {control::kBackwards, &SearchOptions::backwards}};

}  // namespace

void CFindDialog::OnInitDialog() {
  Localize(bar::kFindCancel,
           {control::kPrompt, control::kMatchCase, control::kWholeWord, control::kBackwards});
  auto& edit = Item<ui::CEdit>(control::kFindText);
  edit.SetWindowText(m_request.text);
  edit.SelectAll();
  for (const auto& [box, option] : kOptions) Item<ui::CButton>(box).SetCheck(m_request.options.*option);
}

bool CFindDialog::PreTranslateMessage(const ui::Message& message) {
  if (!message.IsKeyDown(ui::VK_ESCAPE)) {
    return CTessikDialog::PreTranslateMessage(message);
  }
  // The key is used up here; passed on to the base class, it could cancel the dialog.
  Item<ui::CEdit>(control::kFindText).DeleteBeforeCaret();
  return true;
}

void CFindDialog::OnOK() {
  // The request changes only on OK, so after a cancel GetRequest still returns what the
  // constructor was given.
  m_request.text = Item(control::kFindText).GetWindowText();
  for (const auto& [box, option] : kOptions) m_request.options.*option = Item<ui::CButton>(box).GetCheck();
  CTessikDialog::OnOK();
}

}  // namespace qv::app
