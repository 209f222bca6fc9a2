/*
 * Builds a modal dialog from its resource, runs it and lays out its controls. DoModal creates the
 * window, then the controls, sets the focus and only then calls OnInitDialog, so an override can
 * change all of these. EndDialog stores the result and destroys the window; DoModal returns that
 * result once the modal loop is over. Controls and their templates share the same index, on which
 * each later layout relies.
 */
#include "platform/ui/dialog.h"

#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/device.h"
#include "platform/ui/list_control.h"

namespace platform::ui {
namespace {

constexpr int kSmallScreenDpi = 96;
constexpr int kPointsPerInch = 72;

std::unique_ptr<CWnd> MakeControl(ControlClass type) {
  switch (type) {
    case ControlClass::Edit: return std::make_unique<CEdit>();
    case ControlClass::Button: return std::make_unique<CButton>();
    case ControlClass::Trackbar: return std::make_unique<CSliderCtrl>();
    case ControlClass::ListView: return std::make_unique<CListCtrl>();
    case ControlClass::Static: break;
  }
  return std::make_unique<CStatic>();
}

CRect PlaceControl(const ControlTemplate& control, int client_width) {
  const int scale = GetScreenScale();
  // The width beyond the device's screen goes to the anchored edges. At scale 2 with 60 pixels to
  // spare, a control from 10 to 50 spans 20 to 100 when anchored left, 80 to 160 when anchored
  // right, and otherwise stretches from 20 to 160.
  const int spare = client_width - GetScreenSize().cx;
  const auto [left, top, right, bottom] = control.rect;
  return {left * scale + (control.anchor == Anchor::Right ? spare : 0), top * scale,
          right * scale + (control.anchor == Anchor::Left ? 0 : spare), bottom * scale};
}

}  // namespace

CDialog::CDialog(Id resource) : m_resource(FindDialog(resource)) {
  // The lambdas call virtual methods, so a derived dialog changes what these commands do by
  // overriding OnOK or OnCancel.
  MapCommands({{IDOK, [this] { OnOK(); }}, {IDCANCEL, [this] { OnCancel(); }}});
}

int CDialog::DoModal() {
  if (!m_resource || !CreateOnScreen(Placement::BetweenBars)) return kAborted;
  SetWindowText(m_resource->caption);
  CreateControls();
  FocusNextTabStop(false);
  OnInitDialog();
  SendMessage(WM_SIZE);
  RunModalLoop();
  return m_result;
}

void CDialog::EndDialog(int result) {
  // Once the window has gone, a second call changes nothing and the first result stands.
  if (!IsWindow()) return;
  m_result = result;
  DestroyWindow();
}

void CDialog::CreateControls() {
  // Adding half the divisor rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11.
  const int pixels = (m_resource->font_points * kSmallScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
  for (const ControlTemplate& item : m_resource->controls) {
    CWnd& control = *m_controls.emplace_back(MakeControl(item.type));
    control.Create(item.style | WS_CHILD, PlaceControl(item, GetClientRect().Width()), this, item.id);
    // A negative height asks for the size of the characters, not of the line cell.
    control.SetFont({.height = -pixels * GetScreenScale()});
    control.SetWindowText(item.text);
  }
}

void CDialog::FocusNextTabStop(bool backwards) {
  std::vector<CWnd*> stops;
  std::ranges::copy_if(GetChildren(), std::back_inserter(stops), [](const CWnd* control) {
    return control->IsWindowVisible() && (control->GetStyle() & WS_TABSTOP);
  });
  if (stops.empty()) return;
  if (backwards) std::ranges::reverse(stops);
  // Without a current stop, or at the last one, the focus goes to the first in the list. Reversing
  // the list makes the same step go backwards.
  const auto focus = std::ranges::find(stops, &GetFocus());
  (focus == stops.end() || focus + 1 == stops.end() ? stops.front() : focus[1])->SetFocus();
}

bool CDialog::PreTranslateMessage(const Message& message) {
  if (message.IsKeyDown(VK_TAB)) {
    FocusNextTabStop(message.KeyFlags() & KF_SHIFT);
    return true;
  }
  if (message.IsKeyDown(VK_RETURN)) {
    // A push button with the focus takes Enter for itself.
    const bool taken = message.window->SendMessage(WM_KEYDOWN, VK_RETURN, message.KeyFlags());
    // The key has already been delivered above, so it must not be dispatched again, whoever took
    // it.
    if (!taken) SendMessage(WM_COMMAND, IDOK);
    return true;
  }
  return CTopLevelWnd::PreTranslateMessage(message);
}

void CDialog::OnSize(CSize client) {
  // Counts the controls made so far, not the templates, so a size that arrives before they all
  // exist stays in range.
  for (size_t i = 0; i < m_controls.size(); ++i) {
    m_controls[i]->MoveWindow(PlaceControl(m_resource->controls[i], client.cx));
  }
}

}  // namespace platform::ui
