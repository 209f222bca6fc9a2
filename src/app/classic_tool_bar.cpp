/*
 * Draws a row of picture buttons around a text box and sends their commands to the parent, which
 * is also asked how each button should look. Layout keeps a fixed order: FitPageEdit settles the
 * place of the box, and only then does ButtonLeft measure the paging buttons from its edges, while
 * the others hang on the ends of the bar. SetPageText lays out again when the text changes, so
 * those buttons move with the box. The stored left edge serves both the painting and the search
 * for a tapped button.
 */
#include "app/classic_tool_bar.h"

#include <algorithm>

#include "app/text_functions.h"
#include "platform/ui/device.h"

namespace qv::app {

bool IsLargeScreen() {
  constexpr int kSmallScreenSide = 320;
  const auto [width, height] = ui::GetScreenSize();
  // The longer side decides, so turning the screen does not change the answer: 240 x 320 and 320 x
  // 240 are both small.
  return std::max(width, height) > kSmallScreenSide;
}

CClassicToolBar::CClassicToolBar()
    : m_metrics(
          IsLargeScreen()
              ? Metrics{.scale = 2, .height = 40, .button_size = 32, .button_top = 4, .edit_size = {100, 32}}
              : Metrics{
                    .scale = 1, .height = 20, .button_size = 17, .button_top = 3, .edit_size = {45, 16}}) {
  MapNotification(ui::EN_SETFOCUS, control::kPageEdit, [this] { m_pageEdit.SelectAll(); });
}

void CClassicToolBar::AddButton(Id command, Id bitmap) {
  // The left edge stays 0 until the next Layout.
  m_buttons.push_back({command, bitmap, ui::CBitmap(bitmap)});
}

namespace {

constexpr int kMargin = 5;
constexpr int kFontHeight = 12;
constexpr int kLeastFontHeight = 6;
/// What the box takes from its width: its border and the room beside the text and the caret.
constexpr int kEditFrame = 12;

ui::LOGFONT PageFont(int height) { return {.height = height, .face = u"Arial"}; }

}  // namespace

void CClassicToolBar::CreatePageEdit() {
  m_pageEdit.Create(ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_CENTER | ui::ES_AUTOHSCROLL, {},
                    this, control::kPageEdit);
  m_pageEdit.SetFont(PageFont(kFontHeight * m_metrics.scale));
  m_pageEdit.SetWindowText(u"0/0");
}

int CClassicToolBar::GetPageNumber() const { return ParseLeadingInteger(m_pageEdit.GetWindowText()); }

void CClassicToolBar::SetPageText(CStringView text) {
  if (m_pageEdit.GetWindowText() == text) return;
  m_pageEdit.SetWindowText(text);
  Layout();
}

void CClassicToolBar::Layout() {
  FitPageEdit();
  for (Button& button : m_buttons) button.left = ButtonLeft(button.bitmap_id);
  Invalidate();
}

void CClassicToolBar::FitPageEdit() {
  const int size = m_metrics.button_size;
  const int bar_width = GetClientRect().Width();
  // Between Fit Width and Find, with two buttons on either side of the box.
  const int room_left = kMargin + 2 * size + 2 * size;
  // In a bar 240 wide with buttons of 17 this is 240 - 5 - 51 - 8 - 34 = 142, and room_left is 5 +
  // 34 + 34 = 73, which leaves the box at most 69.
  const int room_right = bar_width - kMargin - 3 * size - size / 2 - 2 * size;
  const CString text = m_pageEdit.GetWindowText();

  int font_height = kFontHeight * m_metrics.scale;
  // An earlier, longer text may have left a smaller font, and the width below has to be measured
  // at full size.
  m_pageEdit.SetFont(PageFont(font_height));
  const auto [least_width, height] = m_metrics.edit_size;
  // The least width holds even where the room is narrower. With a least width of 45, a text of 30
  // gives 45 and a text of 40 gives 52.
  const int width =
      std::max(least_width, std::min(m_pageEdit.GetTextWidth(text) + kEditFrame, room_right - room_left));
  // Shrinks by one step at a time and stops at half the full height, even if the text is still too
  // wide then.
  while (font_height > kLeastFontHeight * m_metrics.scale &&
         m_pageEdit.GetTextWidth(text) + kEditFrame > width) {
    m_pageEdit.SetFont(PageFont(--font_height));
  }
  const int centred = (bar_width - width) / 2;
  // Centred unless that would cover the buttons on the right. In the bar of 240, a box of 69 would
  // start at 85, but 142 - 69 moves it to 73.
  const int left = std::max(room_left, std::min(centred, room_right - width));
  m_pageEdit.MoveWindow(CRect::At(left, m_metrics.button_top, width, height));
}

int CClassicToolBar::ButtonLeft(Id bitmap) const {
  const int size = m_metrics.button_size;
  const CRect& edit = m_pageEdit.GetWindowRect();
  const int right = GetClientRect().right - kMargin;
  switch (bitmap) {
    case bitmap::kFitWidth: return kMargin + size;
    case bitmap::kFirstPage: return edit.left - 2 * size;
    case bitmap::kPreviousPage: return edit.left - size;
    case bitmap::kNextPage: return edit.right;
    case bitmap::kLastPage: return edit.right + size;
    // Leaves a gap of half a button before the zoom pair.
    case bitmap::kFind: return right - 3 * size - size / 2;
    case bitmap::kZoomOut: return right - 2 * size;
    case bitmap::kZoomIn: return right - size;
    // Any picture not named above goes to the left end, so two such buttons would lie on each
    // other.
    default: return kMargin;
  }
}

// Enter is taken here before the box gets it; every other message goes on its way.
bool CClassicToolBar::PreTranslateMessage(const ui::Message& message) {
  if (!message.IsKeyDown(ui::VK_RETURN)) return false;
  GetParent()->SendMessage(ui::WM_COMMAND, control::kPageEdit);
  return true;
}

void CClassicToolBar::OnPaint(ui::CDC& dc) {
  dc.StretchBlt(GetClientRect(), m_background);
  for (const Button& button : m_buttons) {
    const auto [width, height] = button.bitmap.GetSize();
    // The picture is drawn at its own size times the scale, while a tap is tested against the
    // square of button_size.
    const CRect place =
        CRect::At(button.left, m_metrics.button_top, width * m_metrics.scale, height * m_metrics.scale);
    // A button whose command does nothing now, as every one without a document, says so as its menu item
    // does.
    if (GetParent()->GetCommandState(button.command).enabled) {
      dc.StretchBlt(place, button.bitmap);
    } else {
      dc.StretchBltDisabled(place, button.bitmap);
    }
  }
}

bool CClassicToolBar::OnLButtonDown(CPoint point) {
  const auto tapped = std::ranges::find_if(m_buttons, [&](const Button& button) {
    return CRect::At(button.left, m_metrics.button_top, m_metrics.button_size, m_metrics.button_size)
        .Contains(point);
  });
  if (tapped != m_buttons.end()) GetParent()->SendMessage(ui::WM_COMMAND, tapped->command);
  return true;
}

void CClassicToolBar::OnShowWindow(bool shown) {
  if (!shown) return;
  // Showing the bar must not leave it covered or holding the keys, so it comes to the top and the
  // focus goes to the parent.
  BringWindowToTop();
  GetParent()->SetFocus();
}

}  // namespace qv::app
