#pragma once

#include <chrono>

#include "app/dialogs/dialog.h"
#include "runtime/app_context.h"

namespace qv::app {

/// Fills the screen with the product's picture, and goes by itself, whatever the user does.
class CSplashDlg final : public CTessikDialog {
 public:
  /// The picture keeps clear of the margins. The delay counts from when it is first seen.
  CSplashDlg(AppContext& ctx, CTessikFrame& owner, std::chrono::milliseconds delay, int top_margin,
             int bottom_margin);

 private:
  void OnInitDialog() override;
  void OnPaint(ui::CDC& dc) override;
  void OnTimer(Id timer) override;
  void OnOK() override {}
  void OnCancel() override {}

  AppContext& m_ctx;
  const std::chrono::milliseconds m_delay;
  const int m_topMargin;
  const int m_bottomMargin;
  bool m_firstPaint = true;
};

}  // namespace qv::app
