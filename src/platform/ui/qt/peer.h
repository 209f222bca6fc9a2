// Qt's side of a window: its widget, its timers and its posted messages.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>

#include "platform/ui/qt/convert.h"
#include "platform/ui/window.h"

class QMouseEvent;
class QScrollBar;
class QWheelEvent;

namespace platform::ui {

/// Qt's side of a `CWnd`: it owns the widget, turns its pointer events into messages, and keeps the window's
/// timers and posted messages.
class Peer : public QObject {
 public:
  /// `client` is the part of `widget` that is the client area, if that is not the widget itself.
  Peer(CWnd& window, QWidget* widget, QWidget* client = nullptr);
  ~Peer() override;

  template <typename Widget = QWidget>
  Widget& Get() const {
    return static_cast<Widget&>(*m_widget);
  }

  virtual QString GetText() const { return m_text; }
  virtual void SetText(const QString& text) { m_text = text; }
  virtual QRect GetClientArea() const { return m_client->rect(); }
  virtual QScrollBar* GetScrollBar(ScrollBar) const { return nullptr; }
  /// Called after the window's size or style has changed.
  virtual void Arrange() {}
  /// Whether the widget does something of its own with the input that the window leaves to it.
  virtual bool IsControl() const { return true; }

  /// Has the message loop dispatch `message`, with the pointer where it is now.
  void Post(Message message);
  void Notify(Notification code) { Post({WM_NOTIFY, CWnd::kReflected, code}); }
  bool DispatchKey(const Message& message);

  void SetTimer(Id timer, std::chrono::milliseconds period);
  void KillTimer(Id timer);

 protected:
  CWnd& Window() const { return m_window; }
  void Paint(QPainter& painter);

  /// Sees the presses and releases that the window has left to the control.
  virtual void OnControlPointer(MessageId, QPoint) {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Timer {
    int qt_id;
    std::chrono::milliseconds period;
  };

  bool OnPointer(MessageId id, const QMouseEvent& event);
  void OnWheel(const QWheelEvent& event);

  CWnd& m_window;
  QPointer<QWidget> m_widget;  ///< Null once Qt has deleted it with its parent.
  QWidget* m_client;
  QString m_text;
  QPoint m_wheelRemainder;
  std::map<Id, Timer> m_timers;
};

/// The peer of a window that paints itself, with the border and the scroll bars that its style asks for.
std::unique_ptr<Peer> MakeCanvasPeer(CWnd& window);

}  // namespace platform::ui
