/*
 * Holds its own constant set of details, taken when it is constructed, and only displays them.
 */
#pragma once

#include "app/dialogs/dialog.h"
#include "app/document_details.h"

namespace qv::app {

/// Shows what a document says about itself.
class CDetailsDialog final : public CTessikDialog {
 public:
  CDetailsDialog(CTessikFrame& owner, DocumentDetails details)
      : CTessikDialog(dialog::kDetails, owner), m_details(std::move(details)) {}

 private:
  void OnInitDialog() override;
  void OnSize(CSize client) override;
  // Ends with kAborted instead of IDOK, since there is no input to accept.
  void OnOK() override { EndDialog(kAborted); }

  const DocumentDetails m_details;
};

}  // namespace qv::app
