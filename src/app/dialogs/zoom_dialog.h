#pragma once

#include "app/dialogs/dialog.h"

namespace qv::app {

/// Offers twenty steps of zoom on a trackbar. The percentage stays as it was given until the thumb moves.
class CZoomDialog final : public CTessikDialog {
 public:
  CZoomDialog(CTessikFrame& owner, int percent) : CTessikDialog(dialog::kZoom, owner), m_percent(percent) {}

  int GetPercent() const { return m_percent; }

 private:
  void ShowPercent();

  void OnInitDialog() override;
  void OnScroll(ui::ScrollBar, ui::ScrollCode) override;

  int m_percent;
};

}  // namespace qv::app
