/*
 * Lays out the pane, the tree in it and the page view below it from two flags, shown and open, and
 * one height. SetOpen does the whole layout; Toggle and the end of a drag come back to it, and
 * OnSize then fits the tree above the bar. A drag runs from OnLButtonDown through OnMouseMove to
 * OnLButtonUp and moves only an outline until the button is let go. Attach has to come before any
 * layout, since without a page view SetOpen only notes the flag.
 */
#include "app/classic_slider_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "app/classic_tool_bar.h"
#include "platform/ui/device.h"
#include "platform/ui/top_level_window.h"
#include "runtime/scope_guards.h"

namespace qv::app {
namespace {

// In heights of the open bar.
constexpr int kLeastPaneHeight = 3;
constexpr int kLeastRoomBelow = 4;

// Rows of the picture, not of the screen: the closed bar of a large screen stretches these 7 rows
// to 14 pixels.
constexpr int kClosedBitmapRows = 7;
// A press that strays 2 pixels is still a press; the third pixel makes it a drag.
constexpr int kDragThreshold = 2;
constexpr ui::COLORREF kWhite = 0xFFFFFF;

/// So that the border of a window placed there falls outside.
CRect WithBorder(const CRect& rect) { return rect.Inflated(ui::kBorderWidth, ui::kBorderWidth); }

}  // namespace

CClassicSliderWnd::CClassicSliderWnd()
    : m_metrics(IsLargeScreen() ? Metrics{.grip_width = 22,
                                          .open_bar_height = 24,
                                          .closed_bar_height = 14,
                                          .reserved_height = 42}
                                : Metrics{.grip_width = 11,
                                          .open_bar_height = 12,
                                          .closed_bar_height = 7,
                                          .reserved_height = 22}),
      m_height(m_metrics.closed_bar_height) {}

void CClassicSliderWnd::SetBitmaps(Id strip, Id grip) {
  m_strip = ui::CBitmap(strip);
  m_grip = ui::CBitmap(grip);
}

void CClassicSliderWnd::Attach(ui::CWnd& page_view, ui::CWnd& tree) {
  m_pageView = &page_view;
  m_tree = &tree;
  tree.SetParent(*this);
  m_height = GetParent()->GetClientRect().Height() / 3;
}

void CClassicSliderWnd::SetOpen(bool open) {
  m_open = open;
  if (!m_pageView) return;
  // The frame may have changed its size since the height was chosen, so it is checked again at
  // each opening.
  if (m_shown && m_open) m_height = ClampHeight(m_height);
  const int height = !m_shown ? 0 : m_open ? m_height : m_metrics.closed_bar_height;
  const CRect frame = GetParent()->GetClientRect();

  MoveWindow({0, 0, frame.right, height});
  ShowWindow(m_shown);
  BringWindowToTop();
  Invalidate();
  m_tree->ShowWindow(m_shown && m_open);

  // While this is set, the page view's OnSize keeps the size it is given; otherwise it would call
  // SetOpen again, without end.
  const ScopedValue laying_out(m_layingOut, true);
  m_pageView->MoveWindow(WithBorder({0, height, frame.right, frame.bottom - m_metrics.reserved_height}));
}

void CClassicSliderWnd::Toggle() {
  SetOpen(!m_open);
  (m_open ? m_tree : m_pageView)->SetFocus();
}

// The least height wins where both limits cannot hold. With a bar of 12, a frame of 300 allows 36
// to 252, but a frame of 80 gives 32 as the most and the result is 36.
int CClassicSliderWnd::ClampHeight(int height) const {
  const int most = GetParent()->GetClientRect().bottom - kLeastRoomBelow * m_metrics.open_bar_height;
  return std::max(std::min(height, most), kLeastPaneHeight * m_metrics.open_bar_height);
}

CRect CClassicSliderWnd::BarRect() const {
  CRect bar = GetClientRect();
  bar.top = bar.bottom - (m_open ? m_metrics.open_bar_height : m_metrics.closed_bar_height);
  return bar;
}

CRect CClassicSliderWnd::GripRect() const {
  const CRect bar = BarRect();
  return CRect::At((bar.Width() - m_metrics.grip_width) / 2, bar.top, m_metrics.grip_width, bar.Height());
}

void CClassicSliderWnd::OnSize(CSize client) {
  if (m_tree && m_open) m_tree->MoveWindow(WithBorder({0, 0, client.cx, BarRect().top}));
}

void CClassicSliderWnd::OnPaint(ui::CDC& dc) {
  const auto part_shown = [this](const ui::CBitmap& bitmap) {
    const auto [width, height] = bitmap.GetSize();
    // Open shows the whole picture and closed only its bottom rows, so one of 12 rows is drawn
    // from row 5 down.
    return CRect{0, m_open ? 0 : height - kClosedBitmapRows, width, height};
  };
  dc.FillSolidRect(GetClientRect(), kWhite);
  dc.StretchBlt(BarRect(), m_strip, part_shown(m_strip));
  dc.StretchBlt(GripRect(), m_grip, part_shown(m_grip));
}

bool CClassicSliderWnd::OnLButtonDown(CPoint point) {
  if (GripRect().Contains(point)) {
    Toggle();
  } else if (m_open && BarRect().Contains(point)) {
    SetCapture();
    m_pressY = point.y;
    m_drag = Drag::Pressed;
  }
  return true;
}

void CClassicSliderWnd::OnMouseMove(CPoint point) {
  if (m_drag == Drag::None || (m_drag == Drag::Pressed && std::abs(point.y - m_pressY) <= kDragThreshold))
    return;
  m_drag = Drag::Moving;
  // m_height stays as it was at the press, so the distance is taken from there and not from the
  // last move.
  m_draggedHeight = ClampHeight(m_height + point.y - m_pressY);
  GetTopLevelParent().DrawDragFrame(
      CRect{0, m_draggedHeight - m_metrics.open_bar_height, GetClientRect().right, m_draggedHeight});
}

void CClassicSliderWnd::OnLButtonUp(CPoint) {
  // Read before the capture is released, because losing it runs EndDrag, which sets m_drag back to
  // None.
  const bool moved = m_drag == Drag::Moving;
  ReleaseCapture();
  if (!moved) return;
  m_height = m_draggedHeight;
  SetOpen(m_open);
}

// Also runs when the capture is lost in the middle of a drag; m_height has not been touched by
// then, so the pane keeps its old height.
void CClassicSliderWnd::EndDrag() {
  m_drag = Drag::None;
  GetTopLevelParent().DrawDragFrame(std::nullopt);
}

}  // namespace qv::app
