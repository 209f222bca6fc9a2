/*
 * Lets the user type a page number or step to one with the keys. ShowPage keeps m_page and the
 * edit control in step, while typed text reaches m_page only through the check in OnOK.
 */
#include "app/dialogs/page_number_dialog.h"

#include <algorithm>

#include "app/frame.h"
#include "app/text_functions.h"

namespace qv::app {

void CPageNumDialog::OnInitDialog() {
  Localize(bar::kOkCancel, {control::kPageLabel, control::kPageCountLabel, control::kPageCount});
  Item(control::kPageCount).SetWindowText(FormatInt64(m_pageCount));
  ShowPage(m_page);
}

int CPageNumDialog::TypedPage() const { return ParseLeadingInteger(Item(control::kPage).GetWindowText()); }

void CPageNumDialog::ShowPage(int page) {
  m_page = page;
  auto& edit = Item<ui::CEdit>(control::kPage);
  edit.SetWindowText(FormatInt64(page));
  // With everything selected, the next digit typed replaces the number.
  edit.SelectAll();
}

bool CPageNumDialog::PreTranslateMessage(const ui::Message& message) {
  if (message.id != ui::WM_KEYDOWN) return false;
  switch (message.Key()) {
    case ui::VK_SELECT: OnOK(); break;
    case ui::VK_HOME: ShowPage(1); break;
    case ui::VK_END: ShowPage(m_pageCount); break;
    // Up counts upwards and stops at the last page; Down stops at 1.
    case ui::VK_UP: ShowPage(m_page < m_pageCount ? m_page + 1 : m_page); break;
    case ui::VK_DOWN: ShowPage(std::max(m_page - 1, 1)); break;
    default: return CTessikDialog::PreTranslateMessage(message);
  }
  return true;
}

void CPageNumDialog::OnOK() {
  const int page = TypedPage();
  // A refused number leaves the dialog open and m_page unchanged, with the text selected for
  // retyping.
  if (!GetOwner().CheckPageNumber(page, m_pageCount)) return Item<ui::CEdit>(control::kPage).SelectAll();
  m_page = page;
  CTessikDialog::OnOK();
}

}  // namespace qv::app
