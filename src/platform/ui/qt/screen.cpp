/*
 * Plays the phone's screen in one desktop window and steers what its top-level windows see of the
 * desktop. `Push` and `Remove` change the stack, whose last entry is on top, and `OnTopChanged`
 * then brings geometry, bars, focus and activation in line, in that order. Keys are caught at the
 * native window, before Qt's focused widget gets them, and go to the top window's focused peer or
 * to the soft keys. The functions for key state, wait cursor and foreground reach the one `Screen`
 * through a global pointer, so they need it to exist.
 */
#include "platform/ui/qt/screen.h"

#include <QApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/application.h"
#include "platform/ui/device.h"
#include "platform/ui/qt/peer.h"
#include "platform/ui/qt/popup_menu.h"
#include "platform/ui/qt/theme.h"

namespace platform::ui {
namespace {

using Placement = CTopLevelWnd::Placement;

/// The largest window whose pixels fit the memory that a program for this phone can count on.
constexpr int kMaxSide = 1024;

constexpr CSize kSmallScreen{240, 320};

Screen* current_screen = nullptr;

// Two Qt keys can share one code: Backtab is Tab, with the Shift told by `KF_SHIFT`. Keys without
// an entry become `VK_NONE`.
VirtualKey ToVirtualKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape:
    case Qt::Key_Back: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_F4: return VK_F4;
    default: return VK_NONE;
  }
}

class DragFrame final : public QWidget {
 public:
  explicit DragFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 private:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Difference with white inverts what lies beneath, so the frame shows on light and dark alike.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

Screen::Screen()
    : m_titleBar(new QWidget(this)),
      m_title(new QLabel(m_titleBar)),
      m_softKeyBar(new QWidget(this)),
      m_dragFrame(new DragFrame(this)) {
  current_screen = this;
  m_titleBar->setObjectName("titleBar");
  m_softKeyBar->setObjectName("softKeyBar");
  m_title->setObjectName("title");
  m_title->setTextFormat(Qt::PlainText);
  m_titleOk = AddBarButton(m_titleBar, "titleOk", [this] { Top()->PostMessage(WM_COMMAND, IDOK); });
  m_softKeys = {AddBarButton(m_softKeyBar, "softKey", [this] { PressSoftKey(0); }),
                AddBarButton(m_softKeyBar, "softKey", [this] { PressSoftKey(1); })};

  const CSize size = GetScreenSize();
  // The width serves as the least height too, so the window can shrink from 480 by 640 to 480 by
  // 480.
  setMinimumSize(size.cx, size.cx);
  setMaximumSize(kMaxSide, kMaxSide);
  resize(size.cx, size.cy);
  // Makes the native window now, since `windowHandle` is null before that.
  create();
  windowHandle()->installEventFilter(this);
}

Screen::~Screen() { current_screen = nullptr; }

Screen& Screen::Get() { return *current_screen; }

QPushButton* Screen::AddBarButton(QWidget* bar, const char* name, std::function<void()> action) {
  auto* button = new QPushButton(bar);
  button->setObjectName(name);
  // A click on a bar must not take the focus from the window's control.
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QPushButton::clicked, this, std::move(action));
  return button;
}

CRect Screen::AreaFor(Placement placement) const {
  if (placement == Placement::FullScreen) return FromQt(rect());
  // Left, top, right and bottom: at 480 by 640 the area runs from 44 down to 588, between a title
  // bar of 44 and soft keys of 52.
  return {0, qt::theme::TitleBarHeight(), width(), height() - qt::theme::SoftKeyBarHeight()};
}

void Screen::Push(CTopLevelWnd& window) {
  CTopLevelWnd* previous = Top();
  m_stack.push_back(&window);
  OnTopChanged(previous);
  if (isHidden()) show();
}

void Screen::Remove(CTopLevelWnd& window) {
  CTopLevelWnd* previous = Top();
  Forget(window);
  OnTopChanged(previous);
}

void Screen::Close() {
  // Set before the windows go, so that `IsClosed` already holds for their handlers. The loop at
  // the end relies on each destroyed window leaving the stack.
  m_closed = true;
  hide();
  // Windows of their own, such as the help, leave with the screen.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) child->hide();
  }
  while (Top()) Top()->DestroyWindow();
}

void Screen::OnTopChanged(CTopLevelWnd* previous) {
  // Runs even if the top stays, since a window removed from beneath it can uncover another.
  Arrange();
  CTopLevelWnd* top = Top();
  if (top == previous) return;
  if (m_menu) m_menu->close();
  CWnd::ReleaseCapture();
  // Focus moves before the activation messages, so that their handlers can still move it
  // elsewhere.
  UpdateFocus();
  if (previous) previous->SendActivate(false, top);
  if (top) top->SendActivate(true, previous);
}

void Screen::Arrange() {
  const int title_height = qt::theme::TitleBarHeight();
  const int bar_height = qt::theme::SoftKeyBarHeight();
  m_titleBar->setGeometry(0, 0, width(), title_height);
  m_softKeyBar->setGeometry(0, height() - bar_height, width(), bar_height);
  m_softKeys[0]->setGeometry(0, 0, width() / 2, bar_height);
  m_softKeys[1]->setGeometry(width() / 2, 0, width() - width() / 2, bar_height);
  UpdateBars();

  bool covered = false;
  // From the top down, windows are visible up to and including the first that is not an overlay;
  // those below it are hidden.
  for (auto window = m_stack.rbegin(); window != m_stack.rend(); ++window) {
    (*window)->GetPeer().Get().setVisible(!covered);
    covered = covered || (*window)->GetPlacement() != Placement::Overlay;
  }
  // A window's size handler can open another window, so the stack may grow meanwhile.
  for (size_t i = 0; i < m_stack.size(); ++i) m_stack[i]->MoveWindow(AreaFor(m_stack[i]->GetPlacement()));
}

void Screen::UpdateBars() {
  CTopLevelWnd* top = Top();
  if (!top) return;
  setWindowTitle(m_stack.front()->GetPeer().GetText());

  const bool has_bars = top->GetPlacement() != Placement::FullScreen;
  m_titleBar->setVisible(has_bars);
  m_softKeyBar->setVisible(has_bars);

  const bool has_ok = top != m_stack.front() && !(top->GetStyle() & WS_NONAVDONEBUTTON);
  const int ok_width = has_ok ? 2 * m_titleBar->height() : 0;
  m_titleOk->setText(ToQt(AfxGetApp().LoadFrameworkString(FrameworkString::Ok)));
  m_titleOk->setGeometry(width() - ok_width, 0, ok_width, m_titleBar->height());
  m_titleOk->setVisible(has_ok);

  // The search stops short of the bottom window, and finding nothing yields `rend() - 1`, which is
  // that window. So there is something to dereference even if all windows are overlays.
  const auto captioned = std::find_if(m_stack.rbegin(), m_stack.rend() - 1, [](const CTopLevelWnd* window) {
    return window->GetPlacement() != Placement::Overlay;
  });
  const int margin = qt::theme::Margin();
  m_title->setGeometry(margin, 0, width() - ok_width - 2 * margin, m_titleBar->height());
  // Applies the style sheet's font, which the measuring below depends on.
  m_title->ensurePolished();
  m_title->setText(m_title->fontMetrics().elidedText((*captioned)->GetPeer().GetText(), Qt::ElideMiddle,
                                                     m_title->width()));

  const std::span<const MenuItem> buttons = top->GetMenuBar().GetButtons();
  for (size_t i = 0; i < m_softKeys.size(); ++i) {
    m_softKeys[i]->setText(i < buttons.size() ? ToQt(buttons[i].text) : QString());
    m_softKeys[i]->setEnabled(i < buttons.size());
  }
}

void Screen::UpdateFocus() {
  // `Peer` passes on only focus that the mouse gave, so this reason does not come back as another
  // `SetFocus`.
  if (Top()) Top()->GetFocus().GetPeer().Get().setFocus(Qt::OtherFocusReason);
}

void Screen::SetDragFrame(const QRect& rect) {
  m_dragFrame->setGeometry(rect);
  m_dragFrame->raise();
  m_dragFrame->setVisible(!rect.isEmpty());
}

void Screen::ChangeWaitCount(int change) {
  // Waits nest. The floor of 0 keeps a surplus end from cancelling a later begin.
  m_waitCount = std::max(m_waitCount + change, 0);
  setCursor(m_waitCount > 0 ? Qt::BusyCursor : Qt::ArrowCursor);
}

void Screen::PressSoftKey(size_t index) {
  CTopLevelWnd& top = *Top();
  const std::span<const MenuItem> buttons = top.GetMenuBar().GetButtons();
  if (index >= buttons.size()) return;
  if (buttons[index].items.empty()) {
    top.PostMessage(WM_COMMAND, buttons[index].command);
  } else {
    m_menu = OpenPopupMenu(*this, {index == 0 ? 0 : width(), m_softKeyBar->y()}, top, buttons[index].items);
  }
}

bool Screen::OnKey(const QKeyEvent& event) {
  const bool down = event.type() == QEvent::KeyPress;
  const VirtualKey key = ToVirtualKey(event.key());
  if (down) {
    // Recorded before the early return, so a key is tracked also when its event is left to an open
    // menu. A repeated key can arrive as release and press in turn, and only its last release
    // counts.
    m_keysDown.insert(key);
  } else if (!event.isAutoRepeat()) {
    m_keysDown.erase(key);
  }
  if (!Top() || QApplication::activePopupWidget()) return false;

  const auto* soft_key = std::ranges::find(kSoftKeys, event.key());
  if (soft_key == std::end(kSoftKeys) && event.key() != Qt::Key_F1) {
    const uint32_t flags =
        (event.isAutoRepeat() ? KF_REPEAT : 0) | (event.modifiers() & Qt::ShiftModifier ? KF_SHIFT : 0);
    // False lets Qt pass the key on to the focused widget.
    return Top()->GetFocus().GetPeer().DispatchKey({down ? WM_KEYDOWN : WM_KEYUP, key, flags});
  }
  if (!down || event.isAutoRepeat()) return true;
  if (soft_key == std::end(kSoftKeys)) {
    Top()->GetFocus().SendMessage(WM_HELP);
  } else {
    PressSoftKey(soft_key - kSoftKeys);
  }
  return true;
}

bool Screen::eventFilter(QObject*, QEvent* event) {
  const bool is_key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  return is_key && OnKey(*static_cast<QKeyEvent*>(event));
}

bool Screen::event(QEvent* event) {
  if (m_stack.empty()) return QWidget::event(event);
  CTopLevelWnd& main_window = *m_stack.front();
  switch (event->type()) {
    case QEvent::Resize: Arrange(); break;
    case QEvent::WindowActivate: main_window.PostActivate(true); break;
    case QEvent::WindowDeactivate:
      // Releases that happen while another program is active do not arrive here, and the keys
      // would seem held for good.
      m_keysDown.clear();
      main_window.PostActivate(false);
      break;
    case QEvent::WindowStateChange:
      if (isMinimized()) main_window.PostMessage(WM_HIBERNATE);
      break;
    case QEvent::Close:
      // The desktop's close button only asks: the main window gets `WM_CLOSE`, and the screen
      // stays until the program closes it.
      main_window.PostMessage(WM_CLOSE);
      event->ignore();
      return true;
    default: break;
  }
  return QWidget::event(event);
}

// The phone as this screen plays it: `platform/ui/device.h`.

int GetScreenScale() {
  const char* setting = std::getenv("VELMORA_SCREEN");
  // Exactly `240x320` gives the small screen; any other value, or none, doubles it to 480 by 640.
  return setting && std::string_view(setting) == "240x320" ? 1 : 2;
}

CSize GetScreenSize() { return {kSmallScreen.cx * GetScreenScale(), kSmallScreen.cy * GetScreenScale()}; }

bool IsKeyDown(VirtualKey key) { return Screen::Get().IsKeyDown(key); }

void CloseInputMethod() {
  // Committing first keeps text that is still being composed.
  QApplication::inputMethod()->commit();
  QApplication::inputMethod()->hide();
}

void BeginWaitCursor() { Screen::Get().ChangeWaitCount(1); }
void EndWaitCursor() { Screen::Get().ChangeWaitCount(-1); }

void BringToForeground() {
  Screen& screen = Screen::Get();
  screen.setWindowState(screen.windowState() & ~Qt::WindowMinimized);
  screen.raise();
  screen.activateWindow();
}

void SendToBackground() { Screen::Get().showMinimized(); }

}  // namespace platform::ui
