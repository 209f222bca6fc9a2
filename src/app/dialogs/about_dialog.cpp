/*
 * Shows the translated legal notice with a fixed version line below it, and keeps the text four
 * units clear of each edge of the client area.
 */
#include "app/dialogs/about_dialog.h"

#include "app/language.h"

namespace qv::app {

void CAboutDlg::OnInitDialog() {
  constexpr CStringView kVersionLine = u"\n\nv2.00";
  Localize(ui::CCommandBar::kEmpty);
  Item(control::kAboutText)
      .SetWindowText(CString(LoadTranslatedString(text::kLegalNotice)).append(kVersionLine));
}

void CAboutDlg::OnSize(CSize) {
  constexpr int kMargin = 4;
  Item(control::kAboutText).MoveWindow(GetClientRect().Inflated(-kMargin, -kMargin));
}

}  // namespace qv::app
