#pragma once

#include "app/dialogs/dialog.h"
#include "pdf/textextract/search_pattern.h"

namespace qv::app {

struct FindRequest {
  CString text;
  pdf::textextract::SearchOptions options;
};

/// Asks what to search for. As on any phone's text field, Back deletes a character and does not close it.
class CFindDialog final : public CTessikDialog {
 public:
  CFindDialog(CTessikFrame& owner, FindRequest request)
      : CTessikDialog(dialog::kFind, owner), m_request(std::move(request)) {}

  const FindRequest& GetRequest() const { return m_request; }

 private:
  void OnInitDialog() override;
  bool PreTranslateMessage(const ui::Message& message) override;
  void OnOK() override;

  FindRequest m_request;
};

}  // namespace qv::app
