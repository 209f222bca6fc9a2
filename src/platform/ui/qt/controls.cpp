/*
 * Builds the Qt widgets behind the text, button, edit and slider controls, choosing and
 * configuring each from the window's style bits. Window text passes through the peer that wraps
 * the widget, while the remaining calls fetch the widget itself with `GetPeer().Get` and so rely
 * on the type that `CreatePeer` gave it. In the other direction, a push button's click and a
 * slider's movement become WM_COMMAND and WM_HSCROLL for the parent window.
 */
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>

#include "platform/ui/device.h"
#include "platform/ui/qt/peer.h"
#include "platform/ui/qt/theme.h"

namespace platform::ui {
namespace {

/// The peer of a widget whose window text is its `text` property.
template <typename Widget>
class TextPeer : public Peer {
 public:
  TextPeer(CWnd& window, Widget* widget) : Peer(window, widget) {}

  QString GetText() const override { return Get<Widget>().text(); }
  void SetText(const QString& text) override { Get<Widget>().setText(text); }
};

class LineEditPeer final : public TextPeer<QLineEdit> {
 public:
  using TextPeer::TextPeer;

  /// Shows the start of a text that is too long.
  void SetText(const QString& text) override {
    TextPeer::SetText(text);
    // `setText` leaves the cursor at the end, which would scroll a long text to its tail.
    Get<QLineEdit>().setCursorPosition(0);
  }
};

class MultilinePeer final : public Peer {
 public:
  explicit MultilinePeer(CWnd& window) : Peer(window, new QPlainTextEdit) {
    Get<QPlainTextEdit>().setReadOnly(true);
    Get<QPlainTextEdit>().document()->setDocumentMargin(qt::theme::Margin());
  }

  QString GetText() const override { return Get<QPlainTextEdit>().toPlainText(); }
  void SetText(const QString& text) override { Get<QPlainTextEdit>().setPlainText(text); }
};

/// A slider that has a style sheet no longer draws its ticks.
class Trackbar final : public QSlider {
 public:
  Trackbar() : QSlider(Qt::Horizontal) { setPageStep(1); }

 private:
  void paintEvent(QPaintEvent* event) override {
    QSlider::paintEvent(event);
    const int unit = GetScreenScale();
    const int thumb = 12 * unit;
    // At least one step, so that an empty range does not divide by zero below; it gets a tick at
    // either end.
    const int steps = std::max(maximum() - minimum(), 1);
    QPainter painter(this);
    for (int i = 0; i <= steps; ++i) {
      // The thumb's centre travels from half a thumb inside one edge to half a thumb inside the
      // other, and the ticks follow it. With a unit of 1, a width of 112 and 4 steps they stand at
      // 6, 31, 56, 81 and 106.
      painter.fillRect(thumb / 2 + (width() - thumb) * i / steps, height() / 2 + 9 * unit, 1, 3 * unit,
                       QColor(qt::theme::kOutline));
    }
  }
};

// Compares the whole mask, so that a style sharing just some of its bits does not pass for a check
// box.
bool IsCheckBox(const CWnd& button) { return (button.GetStyle() & BS_AUTOCHECKBOX) == BS_AUTOCHECKBOX; }

}  // namespace

std::unique_ptr<Peer> CStatic::CreatePeer() {
  const uint32_t style = GetStyle();
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  const Qt::Alignment across = style & SS_CENTER  ? Qt::AlignHCenter
                               : style & SS_RIGHT ? Qt::AlignRight
                                                  : Qt::AlignLeft;
  label->setAlignment(across | (style & SS_CENTERIMAGE ? Qt::AlignVCenter : Qt::AlignTop));
  return std::make_unique<TextPeer<QLabel>>(*this, label);
}

std::unique_ptr<Peer> CButton::CreatePeer() {
  if (IsCheckBox(*this)) return std::make_unique<TextPeer<QAbstractButton>>(*this, new QCheckBox);
  auto* button = new QPushButton;
  // A click takes the same path as the Return key, so both post the same command.
  QObject::connect(button, &QPushButton::clicked, [this] { OnKeyDown(VK_RETURN, 0); });
  return std::make_unique<TextPeer<QAbstractButton>>(*this, button);
}

// The command is posted, not sent, so the parent's handler runs after the click has been dealt
// with. A check box posts nothing.
bool CButton::OnKeyDown(VirtualKey key, uint32_t) {
  if (key != VK_RETURN || IsCheckBox(*this)) return false;
  GetParent()->PostMessage(WM_COMMAND, GetDlgCtrlID());
  return true;
}

bool CButton::GetCheck() const { return GetPeer().Get<QAbstractButton>().isChecked(); }
void CButton::SetCheck(bool checked) { GetPeer().Get<QAbstractButton>().setChecked(checked); }

std::unique_ptr<Peer> CEdit::CreatePeer() {
  const uint32_t style = GetStyle();
  if (style & ES_MULTILINE) return std::make_unique<MultilinePeer>(*this);
  auto* edit = new QLineEdit;
  edit->setReadOnly(style & ES_READONLY);
  if (!(style & WS_BORDER)) edit->setObjectName("compact");
  if (style & ES_CENTER) edit->setAlignment(Qt::AlignCenter);
  // In this mode Qt keeps no undo history, and wipes the text when the widget goes.
  if (style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
  // The pattern also accepts an empty text. It holds for what the user enters; `setText` is not
  // checked against it.
  if (style & ES_NUMBER)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  return std::make_unique<LineEditPeer>(*this, edit);
}

void CEdit::SelectAll() { GetPeer().Get<QLineEdit>().selectAll(); }

void CEdit::DeleteBeforeCaret() {
  QLineEdit& edit = GetPeer().Get<QLineEdit>();
  // With a selection, `backspace` would delete all of it, so nothing is done then.
  if (!edit.hasSelectedText()) edit.backspace();
}

std::unique_ptr<Peer> CSliderCtrl::CreatePeer() {
  auto* slider = new Trackbar;
  // The message does not carry the position; the parent reads it with `GetPos`.
  QObject::connect(slider, &QSlider::valueChanged,
                   [this] { GetParent()->SendMessage(WM_HSCROLL, SB_THUMBTRACK); });
  return std::make_unique<Peer>(*this, slider);
}

void CSliderCtrl::SetRange(int min, int max) { GetPeer().Get<QSlider>().setRange(min, max); }
int CSliderCtrl::GetPos() const { return GetPeer().Get<QSlider>().value(); }

void CSliderCtrl::SetPos(int position) {
  // Without the blocker the parent would get WM_HSCROLL for a position that the program set
  // itself. The slider still repaints, as that does not depend on signals.
  const QSignalBlocker not_by_the_user(GetPeer().Get());
  GetPeer().Get<QSlider>().setValue(position);
}

void CSliderCtrl::SetBuddies(CWnd& left, CWnd& right) {
  m_leftBuddy = &left;
  m_rightBuddy = &right;
  SendMessage(WM_SIZE);
}

void CSliderCtrl::OnSize(CSize) {
  // `SetBuddies` sets both pointers together, so testing one is enough. Each buddy keeps its
  // width: beside a slider from 50 to 150, a left one 20 wide goes to 30..50.
  if (!m_leftBuddy) return;
  const auto [left, top, right, bottom] = GetWindowRect();
  m_leftBuddy->MoveWindow({left - m_leftBuddy->GetWindowRect().Width(), top, left, bottom});
  m_rightBuddy->MoveWindow({right, top, right + m_rightBuddy->GetWindowRect().Width(), bottom});
}

}  // namespace platform::ui
