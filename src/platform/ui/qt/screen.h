// The phone's screen on the desktop: title bar, stack of top-level windows and soft keys. Its source also
// holds the functions of `platform/ui/device.h`, which are the phone as this screen plays it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <set>
#include <vector>

#include "platform/ui/top_level_window.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace platform::ui {

/// The desktop window that plays the phone's screen: a title bar, the stack of top-level windows, and the
/// soft keys. It hands the keyboard to the window on top.
class Screen final : public QWidget {
 public:
  Screen();
  ~Screen() override;

  static Screen& Get();

  /// Where a top-level window lies.
  CRect AreaFor(CTopLevelWnd::Placement placement) const;

  void Push(CTopLevelWnd& window);
  void Remove(CTopLevelWnd& window);
  /// As `Remove`, without telling the windows that stay.
  void Forget(CTopLevelWnd& window) { std::erase(m_stack, &window); }

  /// Destroys every window and leaves the desktop. Nothing can be shown afterwards.
  void Close();
  bool IsClosed() const { return m_closed; }

  // Each brings one aspect of the widgets in line with the windows.
  void Arrange();
  void UpdateBars();
  void UpdateFocus();

  void SetDragFrame(const QRect& rect);
  void ChangeWaitCount(int change);
  bool IsKeyDown(VirtualKey key) const { return m_keysDown.contains(key); }

 private:
  CTopLevelWnd* Top() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  QPushButton* AddBarButton(QWidget* bar, const char* name, std::function<void()> action);
  void OnTopChanged(CTopLevelWnd* previous);
  void PressSoftKey(size_t index);
  bool OnKey(const QKeyEvent& event);

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Dialogs keep their own tab order, and a widget that is hidden must not push the focus on.
  bool focusNextPrevChild(bool) override { return false; }

  std::vector<CTopLevelWnd*> m_stack;
  QWidget* m_titleBar;
  QLabel* m_title;
  QPushButton* m_titleOk;
  QWidget* m_softKeyBar;
  std::array<QPushButton*, 2> m_softKeys{};
  QWidget* m_dragFrame;
  QPointer<QWidget> m_menu;
  std::set<VirtualKey> m_keysDown;
  int m_waitCount = 0;
  bool m_closed = false;
};

}  // namespace platform::ui
