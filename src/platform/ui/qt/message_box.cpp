/*
 * Shows a modal message with an OK button, or with Yes and No, and returns the id of the answer.
 * `MessageBox` keeps the window object alive while `Run` is in its modal loop. A click, or a key
 * that `OnKeyDown` turns into a click, posts `WM_COMMAND`; the mapped command stores the answer
 * and destroys the window, and `Run` hands the answer back. `m_buttons` is filled when
 * `CreatePeer` builds the card, so code that uses it has to run after creation.
 */
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/ui/application.h"
#include "platform/ui/device.h"
#include "platform/ui/qt/peer.h"
#include "platform/ui/qt/theme.h"
#include "platform/ui/top_level_window.h"

namespace platform::ui {
namespace {

constexpr uint32_t kIconMask = 0xF0;

/// A coloured disc with a sign on it.
class Badge final : public QWidget {
 public:
  explicit Badge(uint32_t icon) : m_icon(icon) { setFixedSize(QSize(18, 18) * GetScreenScale()); }

 private:
  void paintEvent(QPaintEvent*) override {
    const bool asks = m_icon == MB_ICONQUESTION;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(asks                     ? qt::theme::kAccent
                            : m_icon == MB_ICONERROR ? qt::theme::kError
                                                     : qt::theme::kWarning));
    painter.drawEllipse(rect());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, asks ? "?" : "!");
  }

  uint32_t m_icon;
};

/// A label that also breaks inside a word that is wider than the line, as a file's name can be.
class Paragraph final : public QLabel {
 public:
  Paragraph(CStringView text, const char* name) : QLabel(ToQt(text)) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    // The text's natural width is ignored, so a long line cannot widen the card. Word wrap comes
    // after this call because it marks the size policy as height for width, and a new policy would
    // clear that mark.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(true);
    m_lines.setDocumentMargin(0);
    m_lines.setPlainText(this->text());
  }

 private:
  int heightForWidth(int width) const override {
    // Set on each call, since the font can change after construction, for instance through the
    // style sheet.
    m_lines.setDefaultFont(font());
    m_lines.setTextWidth(width);
    return qCeil(m_lines.size().height());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Measuring also lays the document out for the present width and font. Text of 30 pixels in a
    // height of 50 starts at 10; text that is too tall starts at 0, so its beginning stays
    // visible.
    painter.translate(0, std::max(height() - heightForWidth(width()), 0) / 2);
    m_lines.drawContents(&painter);
  }

  mutable QTextDocument m_lines;
};

/// A card with the message and its buttons, on a veil over the window beneath.
class MessageBoxWindow final : public CTopLevelWnd {
 public:
  MessageBoxWindow(CStringView text, CStringView caption, uint32_t type)
      : m_text(text), m_caption(caption), m_type(type) {
    // Cancelling has no button of its own: it counts as No in a question and as OK otherwise.
    MapCommands({{IDOK, [this] { Answer(IDOK); }},
                 {IDYES, [this] { Answer(IDYES); }},
                 {IDNO, [this] { Answer(IDNO); }},
                 {IDCANCEL, [this] { Answer(m_type & MB_YESNO ? IDNO : IDOK); }}});
  }

  Id Run() {
    // A window that cannot be created yields the initial answer, `IDCANCEL`, without any loop.
    if (!CreateOnScreen(Placement::Overlay)) return m_answer;
    // `Screen::UpdateBars` could otherwise offer an OK in the title bar beside the card's own
    // buttons.
    ModifyStyle(0, WS_NONAVDONEBUTTON);
    m_buttons.front()->setFocus();
    RunModalLoop();
    return m_answer;
  }

 private:
  void Answer(Id answer) {
    m_answer = answer;
    DestroyWindow();
  }

  std::unique_ptr<Peer> CreatePeer() override {
    auto* veil = new QWidget;
    veil->setObjectName("messageBox");
    auto* layout = new QVBoxLayout(veil);
    layout->setContentsMargins(QMargins(2, 1, 2, 1) * qt::theme::Margin());
    layout->addStretch();
    layout->addWidget(MakeCard());
    layout->addStretch();
    return std::make_unique<Peer>(*this, veil);
  }

  QWidget* MakeCard() {
    auto* card = new QWidget;
    card->setObjectName("card");
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(QMargins(3, 3, 3, 3) * qt::theme::Margin() / 2);
    rows->setSpacing(qt::theme::Margin());

    auto* heading = new QHBoxLayout;
    if (m_type & kIconMask) heading->addWidget(new Badge(m_type & kIconMask));
    heading->addWidget(new Paragraph(m_caption, "caption"), 1);
    rows->addLayout(heading);
    rows->addWidget(new Paragraph(m_text, "message"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (m_type & MB_YESNO) {
      buttons->addWidget(MakeButton(FrameworkString::Yes, IDYES));
      buttons->addWidget(MakeButton(FrameworkString::No, IDNO));
    } else {
      buttons->addWidget(MakeButton(FrameworkString::Ok, IDOK));
    }
    rows->addLayout(buttons);
    return card;
  }

  QPushButton* MakeButton(FrameworkString text, Id answer) {
    auto* button = m_buttons.emplace_back(new QPushButton(ToQt(AfxGetApp().LoadFrameworkString(text))));
    button->setMinimumWidth(7 * qt::theme::Margin());
    // Posted, so that the button's click is over before the answer destroys the window and the
    // button with it.
    QObject::connect(button, &QPushButton::clicked, [this, answer] { PostMessage(WM_COMMAND, answer); });
    return button;
  }

  bool OnKeyDown(VirtualKey key, uint32_t flags) override {
    const bool on_last = m_buttons.back()->window()->focusWidget() == m_buttons.back();
    // A held Return does not answer, so the key press that led to the message cannot also dismiss
    // it by repeating.
    if (key == VK_RETURN && !(flags & KF_REPEAT)) (on_last ? m_buttons.back() : m_buttons.front())->click();
    if (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT) {
      (on_last ? m_buttons.front() : m_buttons.back())->setFocus();
    }
    return key != VK_NONE;
  }

  // Both texts are views, so the caller's characters must live until `Run` returns.
  CStringView m_text;
  CStringView m_caption;
  uint32_t m_type;
  std::vector<QPushButton*> m_buttons;
  Id m_answer = IDCANCEL;
};

}  // namespace

Id MessageBox(CStringView text, CStringView caption, uint32_t type) {
  return MessageBoxWindow(text, caption, type).Run();
}

}  // namespace platform::ui
