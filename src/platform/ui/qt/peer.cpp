/*
 * Connects a window to its Qt widget in both directions. Event filters on the widget and its
 * client part turn Qt's pointer, wheel and focus events into messages for the `CWnd`, while posts
 * and timers run through Qt's event loop and come back as messages. A true result from a filter
 * keeps the event from the widget, so a control can still act on pointer input that its window
 * leaves unhandled, whereas a canvas cannot. `CanvasPeer` adds painting and scroll bars for
 * windows that draw themselves.
 */
#include "platform/ui/qt/peer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <array>

#include "platform/ui/device.h"
#include "platform/ui/qt/theme.h"

namespace platform::ui {
namespace {

ScrollCode ToScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return SB_THUMBTRACK;
  }
}

class CanvasPeer final : public Peer {
 public:
  explicit CanvasPeer(CWnd& window) : Peer(window, new QWidget) {
    for (const ScrollBar bar : {SB_HORZ, SB_VERT}) {
      m_bars[bar] = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, &Get());
      m_bars[bar]->setObjectName(qt::theme::kCanvasScrollBar);
      m_bars[bar]->setContextMenuPolicy(Qt::NoContextMenu);
      m_bars[bar]->setRange(0, 0);
      m_bars[bar]->installEventFilter(this);
      // `actionTriggered` reports the user's actions and not calls of `setValue`, so a window that
      // moves its own bar gets no message back.
      connect(m_bars[bar], &QScrollBar::actionTriggered, this, [this, bar](int action) {
        Window().SendMessage(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, ToScrollCode(action));
      });
    }
  }

  QRect GetClientArea() const override {
    const int border = Has(WS_BORDER) ? kBorderWidth : 0;
    const int bar = qt::theme::ScrollBarThickness();
    const QRect area = Get().rect().marginsRemoved(
        {border, border, border + (Has(WS_VSCROLL) ? bar : 0), border + (Has(WS_HSCROLL) ? bar : 0)});
    // A widget smaller than its border and bars gets an empty area instead of a negative size. At
    // a thickness of 12, a borderless widget of 200 by 100 with a vertical bar keeps 188 by 100.
    return {area.topLeft(), area.size().expandedTo({0, 0})};
  }

  QScrollBar* GetScrollBar(ScrollBar bar) const override { return m_bars[bar]; }
  bool IsControl() const override { return false; }

  void Arrange() override {
    const QRect client = GetClientArea();
    const int bar = qt::theme::ScrollBarThickness();
    m_bars[SB_HORZ]->setGeometry(client.x(), client.y() + client.height(), client.width(), bar);
    m_bars[SB_VERT]->setGeometry(client.x() + client.width(), client.y(), bar, client.height());
    m_bars[SB_HORZ]->setVisible(Has(WS_HSCROLL));
    m_bars[SB_VERT]->setVisible(Has(WS_VSCROLL));
  }

 private:
  bool Has(uint32_t style) const { return Window().GetStyle() & style; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The wheel does over a scroll bar what it does over the window.
    if (watched != &Get()) return event->type() == QEvent::Wheel && Peer::eventFilter(&Get(), event);
    if (event->type() != QEvent::Paint) return Peer::eventFilter(watched, event);
    // Painting happens here in the filter, and the true result keeps the plain `QWidget` from
    // painting as well.
    QPainter painter(&Get());
    if (Has(WS_BORDER)) painter.fillRect(Get().rect(), QColor(qt::theme::kWorkspace));
    painter.setClipRect(GetClientArea());
    painter.translate(GetClientArea().topLeft());
    Paint(painter);
    return true;
  }

  std::array<QScrollBar*, 2> m_bars{};
};

}  // namespace

std::unique_ptr<Peer> MakeCanvasPeer(CWnd& window) { return std::make_unique<CanvasPeer>(window); }

Peer::Peer(CWnd& window, QWidget* widget, QWidget* client)
    : m_window(window), m_widget(widget), m_client(client ? client : widget) {
  widget->setContextMenuPolicy(Qt::NoContextMenu);
  // An event that the widget ignores must not climb to its parent, whose peer would take it as its
  // own.
  widget->setAttribute(Qt::WA_NoMousePropagation);
  widget->installEventFilter(this);
  // Without a separate client this is the same widget. Qt replaces an earlier installation of the
  // same filter, so events still come once.
  m_client->installEventFilter(this);
}

Peer::~Peer() {
  if (!m_widget) return;
  // The filters go first, because deleting the widget sends it events that would reach a peer half
  // destroyed.
  m_widget->removeEventFilter(this);
  m_client->removeEventFilter(this);
  delete m_widget;
}

void Peer::Post(Message message) {
  message.point = m_window.m_pointer;
  // The call belongs to this peer, so messages still queued when it is destroyed are dropped.
  QMetaObject::invokeMethod(
      this, [this, message] { m_window.DispatchMessage(message); }, Qt::QueuedConnection);
}

bool Peer::DispatchKey(const Message& message) {
  // A repeated key waits its turn in the queue, so that its handler can see whether the key has been let go.
  if ((message.KeyFlags() & KF_REPEAT) && !IsControl()) {
    Post(message);
    return true;
  }
  return m_window.DispatchMessage(message);
}

void Peer::SetTimer(Id timer, std::chrono::milliseconds period) {
  KillTimer(timer);
  m_timers[timer] = {startTimer(period, Qt::PreciseTimer), period};
}

void Peer::KillTimer(Id timer) {
  // An unknown id yields an empty node, and nothing happens.
  if (const auto node = m_timers.extract(timer)) killTimer(node.mapped().qt_id);
}

void Peer::timerEvent(QTimerEvent* event) {
  const auto found =
      std::ranges::find(m_timers, event->timerId(), [](const auto& timer) { return timer.second.qt_id; });
  if (found == m_timers.end()) return;
  // Qt holds a timer back while its handler runs. A fresh one goes on inside the handler's modal loops.
  const Id timer = found->first;
  // `SetTimer` erases the entry behind `found`, so the id is copied beforehand. Restarting before
  // the message also lets the handler kill the timer for good.
  SetTimer(timer, found->second.period);
  m_window.SendMessage(WM_TIMER, timer);
}

void Peer::Paint(QPainter& painter) {
  PaintTarget target{painter};
  CDC dc(target);
  if (m_window.IsWindow()) m_window.OnPaint(dc);
}

bool Peer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Qt also moves the focus by itself, as widgets come and go. Only the user's choice counts.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) m_window.SetFocus();
    return false;
  }
  if (watched != m_client) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: return OnPointer(WM_LBUTTONDOWN, *static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick: return OnPointer(WM_LBUTTONDBLCLK, *static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: return OnPointer(WM_LBUTTONUP, *static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: return OnPointer(WM_MOUSEMOVE, *static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
      if (!IsControl()) OnWheel(*static_cast<QWheelEvent*>(event));
      return !IsControl();
    default: return false;
  }
}

bool Peer::OnPointer(MessageId id, const QMouseEvent& event) {
  // A stylus has one button.
  if (id != WM_MOUSEMOVE && event.button() != Qt::LeftButton) return true;
  const QPoint point = event.position().toPoint() - GetClientArea().topLeft();
  // A canvas swallows every pointer event. A control's widget gets those its window did not
  // handle, after `OnControlPointer` has seen them.
  if (m_window.DispatchMessage({.id = id, .point = {point.x(), point.y()}}) || !IsControl()) return true;
  OnControlPointer(id, point);
  return false;
}

void Peer::OnWheel(const QWheelEvent& event) {
  constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
  // Fine wheels and touchpads send parts of a notch, which add up here. With a notch of 120, three
  // deltas of 50 give one message and leave 30; the division rounds towards zero, so -150 gives -1
  // and leaves -30.
  m_wheelRemainder += event.angleDelta();
  const QPoint notches(m_wheelRemainder.x() / kNotch, m_wheelRemainder.y() / kNotch);
  m_wheelRemainder -= notches * kNotch;
  if (notches.x() != 0) m_window.SendMessage(WM_MOUSEHWHEEL, 0, notches.x());
  if (notches.y() != 0) m_window.SendMessage(WM_MOUSEWHEEL, 0, notches.y());
}

}  // namespace platform::ui
