/*
 * Draws and runs a toolbar of picture buttons around an edit box for the page number. Sizes are
 * chosen once, in the constructor, from the screen. Layout places the edit box first and the
 * buttons relative to it, and painting and tapping both use the positions stored there. So Layout
 * must run after buttons are added and whenever the bar's size changes. Taps and Enter are sent to
 * the parent as WM_COMMAND.
 */
#include "app/toolbar.h"

#include <algorithm>

#include "app/text_functions.h"
#include "platform/ui/device.h"

namespace qv::app {

bool IsLargeScreen() {
  constexpr int kSmallScreenSide = 320;
  const auto [width, height] = ui::GetScreenSize();
  // Compares the longer side, so turning the screen does not change the answer: 240 x 320 is small
  // either way, and 480 x 640 is large.
  return std::max(width, height) > kSmallScreenSide;
}

CClassicToolBar::CClassicToolBar()
    : m_metrics(
          IsLargeScreen()
              ? Metrics{.scale = 2, .height = 40, .button_size = 32, .button_top = 4, .edit_size = {100, 32}}
              : Metrics{
                    .scale = 1, .height = 20, .button_size = 17, .button_top = 3, .edit_size = {45, 16}}) {
  // Entering the box selects its text, so that typing replaces the old number.
  MapNotification(ui::EN_SETFOCUS, control::kPageEdit, [this] { m_pageEdit.SelectAll(); });
}

void CClassicToolBar::AddButton(Id command, Id bitmap) {
  m_buttons.push_back({command, bitmap, ui::CBitmap(bitmap)});
}

void CClassicToolBar::CreatePageEdit() {
  constexpr int kFontHeight = 12;
  m_pageEdit.Create(ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_CENTER | ui::ES_AUTOHSCROLL, {},
                    this, control::kPageEdit);
  m_pageEdit.SetFont({.height = kFontHeight * m_metrics.scale, .face = u"Arial"});
  m_pageEdit.SetWindowText(u"0/0");
}

// The box holds text such as "3/12", of which the leading 3 is taken. Text without a leading
// number gives 0.
int CClassicToolBar::GetPageNumber() const { return ParseLeadingInteger(m_pageEdit.GetWindowText()); }

void CClassicToolBar::SetPageText(CStringView text) {
  // Setting the same text again would disturb the caret and selection of someone typing.
  if (m_pageEdit.GetWindowText() != text) m_pageEdit.SetWindowText(text);
}

void CClassicToolBar::Layout() {
  const auto [width, height] = m_metrics.edit_size;
  m_pageEdit.MoveWindow(
      CRect::At((GetClientRect().Width() - width) / 2, m_metrics.button_top, width, height));
  // After MoveWindow, since ButtonLeft reads the edit box's new rectangle.
  for (Button& button : m_buttons) button.left = ButtonLeft(button.bitmap_id);
  Invalidate();
}

int CClassicToolBar::ButtonLeft(Id bitmap) const {
  constexpr int kMargin = 5;
  const int size = m_metrics.button_size;
  const CRect& edit = m_pageEdit.GetWindowRect();
  const int right = GetClientRect().right - kMargin;
  switch (bitmap) {
    case bitmap::kFitWidth: return kMargin + size;
    case bitmap::kFirstPage: return edit.left - 2 * size;
    case bitmap::kPreviousPage: return edit.left - size;
    case bitmap::kNextPage: return edit.right;
    case bitmap::kLastPage: return edit.right + size;
    // Half a button of space parts this one from the zoom buttons. With 17-pixel buttons and a
    // client area 240 wide, right is 235: find starts at 176, zoom out at 201 and zoom in at 218.
    case bitmap::kFind: return right - 3 * size - size / 2;
    case bitmap::kZoomOut: return right - 2 * size;
    case bitmap::kZoomIn: return right - size;
    default: return kMargin;
  }
}

// Returning true keeps Enter from the edit box. The parent gets the box's identifier as a command
// and can then read the number through GetPageNumber.
bool CClassicToolBar::PreTranslateMessage(const ui::Message& message) {
  if (message.id != ui::WM_KEYDOWN || message.wparam != ui::VK_RETURN) return false;
  GetParent()->SendMessage(ui::WM_COMMAND, control::kPageEdit);
  return true;
}

void CClassicToolBar::OnPaint(ui::CDC& dc) {
  // Drawn first, since it covers the whole client area and the buttons go on top.
  dc.StretchBlt(GetClientRect(), m_background);
  for (const Button& button : m_buttons) {
    const auto [width, height] = button.bitmap.GetSize();
    dc.StretchBlt(
        CRect::At(button.left, m_metrics.button_top, width * m_metrics.scale, height * m_metrics.scale),
        button.bitmap);
  }
}

bool CClassicToolBar::OnLButtonDown(CPoint point) {
  const auto tapped = std::ranges::find_if(m_buttons, [&](const Button& button) {
    // The target is a square of button_size, whatever the size of the picture drawn there.
    return CRect::At(button.left, m_metrics.button_top, m_metrics.button_size, m_metrics.button_size)
        .Contains(point);
  });
  if (tapped != m_buttons.end()) GetParent()->SendMessage(ui::WM_COMMAND, tapped->command);
  // True even when the tap hits no button.
  return true;
}

void CClassicToolBar::OnShowWindow(bool shown) {
  if (!shown) return;
  BringWindowToTop();
  // Showing the bar gives the focus to the parent, not to the page box.
  GetParent()->SetFocus();
}

}  // namespace qv::app
