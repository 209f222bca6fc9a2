/*
 * Translates between pixel positions in a layout, which are 64-bit, and the int positions of a
 * window's two scroll bars. Update sets both bars from the layout and the visible rectangle, and
 * stores for each bar how many pixels one unit stands for. Scroll later multiplies by that stored
 * scale, so Update has to run again whenever the layout or the view changes. Until the first
 * Update the scale is 1.
 */
#include "app/page_scroll_bars.h"

#include <algorithm>
#include <climits>

namespace qv::app {
namespace {

int64_t RequestedPosition(const ui::SCROLLINFO& info, ui::ScrollCode code) {
  // Widened to 64 bits so that a step past either end of int cannot overflow; Scroll clamps the
  // result. A code without a case leaves the position as it is.
  const int64_t position = info.position;
  switch (code) {
    case ui::SB_LINEUP: return position - kScrollLine;
    case ui::SB_LINEDOWN: return position + kScrollLine;
    case ui::SB_PAGEUP: return position - info.page;
    case ui::SB_PAGEDOWN: return position + info.page;
    case ui::SB_THUMBTRACK: return info.track_position;
    case ui::SB_TOP: return info.min;
    case ui::SB_BOTTOM: return info.max;
  }
  return position;
}

}  // namespace

void PageScrollBars::Update(const pdf::viewer::BigRect& content, const pdf::viewer::BigRect& view) {
  UpdateBar(ui::SB_HORZ, content.x1, view.x0, view.x1);
  UpdateBar(ui::SB_VERT, content.y1, view.y0, view.y1);
}

void PageScrollBars::UpdateBar(ui::ScrollBar bar, int64_t extent, int64_t view_start, int64_t view_end) {
  // The smallest whole scale at which the extent fits an int: 5,000,000,000 pixels give 1 + 2 = 3,
  // and so a length of 1,666,666,666 units.
  const int64_t scale = m_pixelsPerUnit[bar] = 1 + extent / INT_MAX;
  const int length = Saturate32(extent / scale);
  // Kept one below INT_MAX, so that adding the smallest page, 1, still fits an int.
  const int position = std::min(Saturate32(view_start / scale), INT_MAX - 1);
  // Measured from the scaled end to the scaled start. Both are rounded down, so a short view could
  // come out as 0 units, hence the minimum of 1.
  const int page = std::max(Saturate32(view_end / scale - position), 1);
  m_window.SetScrollInfo(bar, page >= length
                                  ? ui::SCROLLINFO{}
                                  : ui::SCROLLINFO{.max = length, .page = page, .position = position});
}

int64_t PageScrollBars::Scroll(ui::ScrollBar bar, ui::ScrollCode code) {
  ui::SCROLLINFO info = m_window.GetScrollInfo(bar);
  info.position = static_cast<int>(std::clamp<int64_t>(RequestedPosition(info, code), info.min, info.max));
  m_window.SetScrollInfo(bar, info);
  // The stored scale makes this a 64-bit product: at 3 pixels per unit, position 1,000,000,000
  // becomes pixel 3,000,000,000.
  return info.position * m_pixelsPerUnit[bar];
}

}  // namespace qv::app
