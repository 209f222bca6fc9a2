#pragma once

#include "app/dialogs/dialog.h"

namespace qv::app {

/// Asks for a page, counted from 1. It ends with `IDOK` only for one that the document has.
class CPageNumDialog final : public CTessikDialog {
 public:
  CPageNumDialog(CTessikFrame& owner, int page, int page_count)
      : CTessikDialog(dialog::kPageNumber, owner), m_page(page), m_pageCount(page_count) {}

  int GetPage() const { return m_page; }

 private:
  int TypedPage() const;
  void ShowPage(int page);

  void OnInitDialog() override;
  bool PreTranslateMessage(const ui::Message& message) override;
  void OnOK() override;

  int m_page;
  const int m_pageCount;
};

}  // namespace qv::app
