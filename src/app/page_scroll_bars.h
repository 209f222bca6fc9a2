#pragma once

#include <array>

#include "app/resources.h"
#include "pdf/viewer/big_rect.h"
#include "platform/ui/window.h"

namespace qv::app {

/// Ties a window's scroll bars to a layout. A layout can be longer than a bar can count, and one unit of the
/// bar then stands for several pixels.
class PageScrollBars {
 public:
  explicit PageScrollBars(ui::CWnd& window) : m_window(window) {}

  /// `content` starts at (0, 0).
  void Update(const pdf::viewer::BigRect& content, const pdf::viewer::BigRect& view);

  /// Moves the thumb as the user asks, and returns where the view now starts on that axis.
  int64_t Scroll(ui::ScrollBar bar, ui::ScrollCode code);

 private:
  void UpdateBar(ui::ScrollBar bar, int64_t extent, int64_t view_start, int64_t view_end);

  ui::CWnd& m_window;
  std::array<int64_t, 2> m_pixelsPerUnit = {1, 1};
};

/// How far an arrow key scrolls, in pixels, and an arrow of a bar, in its units.
inline constexpr int kScrollLine = 12;

}  // namespace qv::app
