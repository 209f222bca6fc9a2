/*
 * Fills and resizes the edit controls for a document's details. Both loops run over kFields, which
 * ties each control to the member it shows, so a field added there is filled and resized without
 * further code.
 */
#include "app/dialogs/details_dialog.h"

#include "platform/ui/device.h"

namespace qv::app {
namespace {

constexpr std::pair<Id, CString DocumentDetails::*> kFields[] = {
    {control::kName, &DocumentDetails::title},        {control::kAuthor, &DocumentDetails::author},
    {control::kSubject, &DocumentDetails::subject},   {control::kKeywords, &DocumentDetails::keywords},
    {control::kModified, &DocumentDetails::modified},
};

}  // namespace

void CDetailsDialog::OnInitDialog() {
  Localize(ui::CCommandBar::kEmpty, {control::kNameLabel, control::kSubjectLabel, control::kAuthorLabel,
                                     control::kKeywordsLabel, control::kModifiedLabel});
  for (const auto& [edit, field] : kFields) Item(edit).SetWindowText(m_details.*field);
}

void CDetailsDialog::OnSize(CSize client) {
  constexpr int kRightMargin = 10;
  CTessikDialog::OnSize(client);
  for (const auto& [edit, field] : kFields) {
    CRect rect = Item(edit).GetWindowRect();
    // Only the right edge moves. With a client width of 480 and a scale of 2, it lands at 480 - 20
    // = 460.
    rect.right = client.cx - kRightMargin * ui::GetScreenScale();
    Item(edit).MoveWindow(rect);
  }
}

}  // namespace qv::app
