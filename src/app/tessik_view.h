// The empty list that fills the frame until another view, such as the page view, is shown.
#pragma once

#include "app/resources.h"
#include "platform/ui/list_control.h"

namespace qv::app {

/// The empty list that fills the frame until another view is shown. Its Open command opens a recent file.
class CTessikView final : public ui::CListView {
 public:
  CTessikView();

 private:
  void OpenSelectedRecentFile();

  bool OnKeyDown(ui::VirtualKey key, uint32_t flags) override;
  void OnShowWindow(bool shown) override;
};

}  // namespace qv::app
