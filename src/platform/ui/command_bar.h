// The soft-key bar of a top-level window.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/resources.h"

namespace platform::ui {

/// The two soft keys of a top-level window. The screen shows those of the window on top.
class CCommandBar {
 public:
  /// The bar without keys.
  static constexpr Id kEmpty = 0;

  static int GetHeight();

  /// Replaces the keys by those of a menu bar resource. Returns false when there is none.
  bool InsertMenuBar(Id id);

  /// From the left. A key with items opens them as a menu.
  std::span<const MenuItem> GetButtons() const { return m_buttons; }
  void SetButtonText(size_t index, CStringView text);

 private:
  std::vector<MenuItem> m_buttons;
};

}  // namespace platform::ui
