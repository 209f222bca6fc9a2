// What a window does on the screen. How a message finds its handler is in ../window_messages.cpp.
#include "platform/ui/window.h"

#include <QEventLoop>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "platform/ui/qt/peer.h"
#include "platform/ui/qt/screen.h"
#include "platform/ui/qt/theme.h"
#include "platform/ui/top_level_window.h"

namespace platform::ui {
namespace {

CWnd* capture_owner = nullptr;

void PassCaptureTo(CWnd* window) {
  CWnd* loser = std::exchange(capture_owner, window);
  if (loser && loser != window) loser->SendMessage(WM_CAPTURECHANGED);
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (capture_owner == this) capture_owner = nullptr;
  for (CWnd* child : m_children) {
    child->m_parent = nullptr;
    child->m_destroyed = true;
  }
  LeaveParent();
}

void CWnd::LeaveParent() {
  if (m_parent) std::erase(std::exchange(m_parent, nullptr)->m_children, this);
}

std::unique_ptr<Peer> CWnd::CreatePeer() { return MakeCanvasPeer(*this); }

bool CWnd::Create(uint32_t style, const CRect& rect, CWnd* parent, Id id) {
  m_style = PreCreateWindow(style);
  m_id = id;
  m_rect = rect;
  m_font = {.height = -qt::theme::SystemFontSize()};
  m_peer = CreatePeer();
  if (parent) {
    SetParent(*parent);
  } else {
    m_peer->Get().setParent(&Screen::Get());
    m_peer->Get().setGeometry(ToQt(rect));
  }
  m_peer->Arrange();
  return OnCreate();
}

void CWnd::DestroyWindow() {
  m_destroyed = true;
  m_peer->Get().hide();
}

void CWnd::SetParent(CWnd& parent) {
  LeaveParent();
  m_parent = &parent;
  parent.m_children.push_back(this);
  QWidget& widget = m_peer->Get();
  widget.setParent(&parent.m_peer->Get());
  widget.setGeometry(ToQt(m_rect));
  widget.setVisible(IsWindowVisible());
}

void CWnd::ModifyStyle(uint32_t remove, uint32_t add) {
  m_style = (m_style & ~remove) | add;
  m_peer->Arrange();
  if (!m_parent) Screen::Get().UpdateBars();
}

void CWnd::ShowWindow(bool show) {
  if (show == IsWindowVisible()) return;
  m_style ^= WS_VISIBLE;
  m_peer->Get().setVisible(show);
  SendMessage(WM_SHOWWINDOW, show);
}

void CWnd::EnableWindow(bool enable) { m_peer->Get().setEnabled(enable); }
void CWnd::BringWindowToTop() { m_peer->Get().raise(); }
void CWnd::Invalidate() { m_peer->Get().update(); }

CRect CWnd::GetClientRect() const { return FromQt(QRect({}, m_peer->GetClientArea().size())); }

void CWnd::MoveWindow(const CRect& rect) {
  const bool resized = std::exchange(m_rect, rect).Size() != rect.Size();
  m_peer->Get().setGeometry(ToQt(rect));
  if (!resized) return;
  m_peer->Arrange();
  SendMessage(WM_SIZE);
}

CString CWnd::GetWindowText() const { return m_peer->GetText().toStdU16String(); }

void CWnd::SetWindowText(CStringView text) {
  m_peer->SetText(ToQt(text));
  if (!m_parent) Screen::Get().UpdateBars();
}

void CWnd::SetFont(const LOGFONT& font) {
  m_font = font;
  m_peer->Get().setFont(qt::theme::MakeFont(font));
}

TEXTMETRIC CWnd::GetTextMetrics() const {
  const QFontMetrics metrics(qt::theme::MakeFont(m_font));
  return {metrics.height(), metrics.ascent()};
}

int CWnd::GetTextWidth(CStringView text) const {
  return QFontMetrics(qt::theme::MakeFont(m_font)).horizontalAdvance(ToQt(text));
}

SCROLLINFO CWnd::GetScrollInfo(ScrollBar bar) const {
  const QScrollBar* control = m_peer->GetScrollBar(bar);
  if (!control) return {};
  const int page = control->pageStep();
  return {control->minimum(), control->maximum() + std::max(page - 1, 0), page, control->value(),
          control->sliderPosition()};
}

void CWnd::SetScrollInfo(ScrollBar bar, const SCROLLINFO& info) {
  QScrollBar* control = m_peer->GetScrollBar(bar);
  if (!control) return;
  control->setRange(info.min, info.max - std::max(info.page - 1, 0));
  control->setPageStep(info.page);
  control->setValue(info.position);
  control->setEnabled(control->maximum() > control->minimum());
}

// Qt keeps sending the pointer to the widget on which the button went down, so only the claim is left to
// track.
void CWnd::SetCapture() { PassCaptureTo(this); }
void CWnd::ReleaseCapture() { PassCaptureTo(nullptr); }

void CWnd::SetTimer(Id timer, std::chrono::milliseconds period) { m_peer->SetTimer(timer, period); }
void CWnd::KillTimer(Id timer) { m_peer->KillTimer(timer); }
void CWnd::PostMessage(MessageId id, uintptr_t wparam, intptr_t lparam) {
  m_peer->Post({id, wparam, lparam});
}

CTopLevelWnd::~CTopLevelWnd() {
  if (IsWindow()) Screen::Get().Forget(*this);
}

bool CTopLevelWnd::CreateOnScreen(Placement placement) {
  if (Screen::Get().IsClosed()) return false;
  m_placement = placement;
  if (!Create(WS_VISIBLE, Screen::Get().AreaFor(placement), nullptr, 0)) return false;
  Screen::Get().Push(*this);
  return true;
}

void CTopLevelWnd::DestroyWindow() {
  if (!IsWindow()) return;
  CWnd::DestroyWindow();
  Screen::Get().Remove(*this);
  if (m_endLoop) m_endLoop();
}

void CTopLevelWnd::SetPlacement(Placement placement) {
  m_placement = placement;
  Screen::Get().Arrange();
}

void CTopLevelWnd::DrawDragFrame(std::optional<CRect> rect) {
  Screen::Get().SetDragFrame(rect ? ToQt(*rect).translated(GetPeer().Get().pos()) : QRect());
}

bool CTopLevelWnd::PreTranslateMessage(const Message& message) {
  if (!message.IsKeyDown(VK_ESCAPE)) return false;
  SendMessage(WM_COMMAND, IDCANCEL);
  return true;
}

void CTopLevelWnd::RunModalLoop() {
  if (!IsWindow()) return;
  QEventLoop loop;
  m_endLoop = [&loop] { loop.quit(); };
  loop.exec();
  m_endLoop = nullptr;
}

bool CTopLevelWnd::MoveFocusTo(CWnd& window) {
  const bool moved = std::exchange(m_focus, &window) != &window;
  Screen::Get().UpdateFocus();
  return moved;
}

int CCommandBar::GetHeight() { return qt::theme::SoftKeyBarHeight(); }

bool CCommandBar::InsertMenuBar(Id id) {
  const MenuBarResource* bar = FindMenuBar(id);
  if (!bar && id != kEmpty) return false;
  m_buttons.clear();
  for (const SoftKeyTemplate& key : bar ? bar->keys : std::vector<SoftKeyTemplate>()) {
    MenuItem& button = m_buttons.emplace_back(CString(LoadString(key.text)), key.command);
    if (key.popup) button.items = FindMenu(bar->menu)->popups.at(*key.popup).items;
  }
  Screen::Get().UpdateBars();
  return true;
}

void CCommandBar::SetButtonText(size_t index, CStringView text) {
  m_buttons.at(index).text = text;
  Screen::Get().UpdateBars();
}

}  // namespace platform::ui
