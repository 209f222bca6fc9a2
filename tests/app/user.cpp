/*
 * Runs the application on the calling thread while a second thread plays a script as a person
 * would: it sends keys, taps and drags, waits for the application to come to rest and reads what
 * the screen shows. One object living in the application's thread links the two. Actions are
 * queued there without waiting, whereas questions block the script until they are answered. Rest
 * is judged by a count of the events that the application handles by itself. Code that touches
 * widgets has to run inside such a call, never directly on the script's thread.
 */
#include "user.h"

#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>
#include <atomic>
#include <future>
#include <iostream>
#include <limits>
#include <mutex>
#include <thread>

#include "app/application.h"
#include "platform/system/single_instance.h"
#include "platform/system/utf.h"
#include "support/test_context.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;

/// Carries the script's calls to the application's thread, for as long as the application lives, and counts
/// what the application does by itself.
class Courier final : public QObject {
 public:
  // Qt calls this while it constructs the application object, which then owns the courier as its
  // parent and deletes it at the end.
  static void Install() {
    const std::lock_guard lock(mutex_);
    instance_ = new Courier;
    started_ = true;
  }

  static void AwaitStart() {
    while (!started_) std::this_thread::sleep_for(1ms);
    // Cleared for the next run, whose script would otherwise go ahead before its own application
    // exists.
    started_ = false;
  }

  /// Does not wait, for the call may enter a modal loop. Returns false when the application has ended.
  static bool Post(std::function<void()> call) {
    // The destructor takes the same lock, so the object cannot vanish between the test for null
    // and the queuing.
    const std::lock_guard lock(mutex_);
    return instance_ && QMetaObject::invokeMethod(instance_, std::move(call), Qt::QueuedConnection);
  }

  /// The default value when the application ends before it answers.
  template <class Query>
  static auto Ask(Query query) -> decltype(query()) {
    // Shared because std::function needs a copyable call and a packaged task can only be moved.
    // Never ask from the application's own thread: it would wait for a call that it alone can run.
    auto task = std::make_shared<std::packaged_task<decltype(query())()>>(query);
    auto answer = task->get_future();
    // The pointer is moved, so the queued call holds the last reference. If that call is dropped
    // unrun, the task dies with it and get() throws; a copy kept here would leave get() waiting
    // for ever.
    Post([task = std::move(task)] { (*task)(); });
    try {
      return answer.get();
    } catch (const std::future_error&) {
      return {};
    }
  }

  /// Absent once the application has ended.
  static std::optional<int> Activity() {
    return Ask([] { return std::optional(instance_->activity_); });
  }

 private:
  Courier() : QObject(qApp) { qApp->installEventFilter(this); }
  // Once this is done Post returns false. Qt then discards the calls still queued for the object,
  // which releases a script waiting in Ask.
  ~Courier() override {
    const std::lock_guard lock(mutex_);
    instance_ = nullptr;
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The script's own calls arrive as MetaCall events for this object. If they counted, each
    // question about activity would itself be activity, and the application would never seem to
    // rest.
    activity_ +=
        receiver != this && (type == QEvent::Timer || type == QEvent::MetaCall || type == QEvent::Paint);
    return false;
  }

  static inline std::mutex mutex_;
  static inline Courier* instance_ = nullptr;
  // Atomic because the script's thread reads it without the lock.
  static inline std::atomic<bool> started_ = false;
  int activity_ = 0;
};

// Has to run before the first application object is made. Once is enough for the process, as Qt
// runs the routines added here for each new application object.
void PrepareQt() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qAddPreRoutine(Courier::Install);
  // A prefix typed into a list or a tree is one, however long a busy machine takes between its keys.
  qAddPreRoutine(
      [] { QGuiApplication::styleHints()->setKeyboardInputInterval(std::numeric_limits<int>::max()); });
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith("This plugin does not support")) std::cerr << message.toStdString() << '\n';
  });
}

// All that follows, up to `User` itself, runs on the application's thread.

TestHost memory;

// Takes its memory from the shared test host, so that a script can make a chosen allocation fail.
class App final : public app::CTessikApp {
 public:
  using CTessikApp::CTessikApp;

  void* AllocateMemory(size_t size) override { return memory.AllocateMemory(size); }
};

// Knows the main window by the soft key bar inside it, so it may be called only while that window
// exists.
QWidget& Screen() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return **std::ranges::find_if(windows,
                                [](QWidget* window) { return window->findChild<QWidget*>("softKeyBar"); });
}

template <class Widget>
QList<Widget*> Visible(const QString& name = {}) {
  QList<Widget*> widgets = Screen().findChildren<Widget*>(name);
  widgets.removeIf([](Widget* widget) {
    // Leaves out other windows, whatever is hidden within this one, and widgets squeezed to
    // nothing.
    return widget->window() != &Screen() || !widget->isVisibleTo(&Screen()) || widget->size().isEmpty();
  });
  return widgets;
}

QTextBrowser* ShownHelp() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* help = qobject_cast<QTextBrowser*>(window);
    if (help && help->isVisible()) return help;
  }
  return nullptr;
}

QRect BetweenBars() {
  const QList<QWidget*> title = Visible<QWidget>("titleBar");
  // Without a title bar the whole window counts.
  if (title.empty()) return Screen().rect();
  return Screen().rect().adjusted(0, title[0]->height(), 0, -Visible<QWidget>("softKeyBar")[0]->height());
}

// Walks down the rows as they are displayed, so children of a collapsed row are left out.
std::vector<QTreeWidgetItem*> RowsOf(QTreeWidget& tree) {
  std::vector<QTreeWidgetItem*> rows;
  for (QTreeWidgetItem* row = tree.topLevelItem(0); row; row = tree.itemBelow(row)) rows.push_back(row);
  return rows;
}

// A null window means that nothing was found.
struct Target {
  QWindow* window = nullptr;
  QPoint point;
};

Target OnScreen(QPoint point) { return {Screen().windowHandle(), point}; }

// While a menu is open its entries alone are searched, as it would catch a tap meant for something
// behind it. Texts must match exactly, and the first match wins.
Target Find(const QString& text) {
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return {menu->windowHandle(), menu->actionGeometry(action).center()};
    }
    return {};
  }
  for (QAbstractButton* button : Visible<QAbstractButton>()) {
    // Aims near the left edge, where a check box has its mark, since the widget can be far wider
    // than its text.
    if (button->text() == text) return OnScreen(button->mapTo(&Screen(), QPoint(10, button->height() / 2)));
  }
  for (QTreeWidget* tree : Visible<QTreeWidget>()) {
    for (QTreeWidgetItem* row : RowsOf(*tree)) {
      const QRect rect = tree->visualItemRect(row);
      if (row->text(0) == text)
        return OnScreen(tree->viewport()->mapTo(&Screen(), QPoint(rect.x() + 40, rect.center().y())));
    }
  }
  return {};
}

void SendKey(QEvent::Type type, Qt::Key key, const QString& text = {}, bool repeated = false) {
  // An open menu or dialog can hold the focus; without a visible focus window the key goes to the
  // main window.
  QWindow* focus = QGuiApplication::focusWindow();
  qt_handleKeyEvent(focus && focus->isVisible() ? focus : Screen().windowHandle(), type, key, {}, text,
                    repeated);
}

// The buttons in `held` are those down after the event, so a press passes the left button and a
// release none.
void SendPointer(const Target& target, QEvent::Type type, Qt::MouseButtons held) {
  // Far enough apart in time not to count as a double click.
  static int time = 0;
  qt_handleMouseEvent(target.window, target.point, target.window->mapToGlobal(target.point), held,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, {}, time += 1000);
}

// A press can enter a modal loop, so every event is a call of its own.

void PostKey(Qt::Key key, const QString& text = {}) {
  // Captured by value, since the queued call runs after this function has returned. Should the
  // press open a modal loop, the release is delivered inside it.
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    Courier::Post([=] { SendKey(type, key, text); });
}

void PostDrag(const Target& from, const Target& to) {
  Courier::Post([=] { SendPointer(from, QEvent::MouseMove, {}); });
  Courier::Post([=] { SendPointer(from, QEvent::MouseButtonPress, Qt::LeftButton); });
  // A tap is a drag with equal ends, and then this move is skipped.
  if (to.point != from.point) Courier::Post([=] { SendPointer(to, QEvent::MouseMove, Qt::LeftButton); });
  Courier::Post([=] { SendPointer(to, QEvent::MouseButtonRelease, {}); });
}

void PostTap(const std::string& text) {
  const Target target = Courier::Ask([&] { return Find(QString::fromStdString(text)); });
  // A failure here leaves this function only; the script goes on.
  ASSERT_TRUE(target.window) << "nothing on the screen says " << text;
  PostDrag(target, target);
}

template <class Widget>
Texts TextsOf(const QString& name) {
  Texts texts;
  for (Widget* widget : Visible<Widget>(name)) {
    // Blank labels are skipped, so a bar with a single labelled key reads as one text.
    if (!widget->text().isEmpty()) texts.push_back(widget->text().toStdString());
  }
  return texts;
}

}  // namespace

// The script's thread is declared first and joined last. It waits for the application to start,
// and closing the window at the end of the script is what lets Main return. The join comes before
// the arguments go out of scope.
int User::Run(const Texts& arguments, const Script& script, std::chrono::milliseconds splash_time) {
  static std::once_flag prepared;
  std::call_once(prepared, PrepareQt);
  const std::jthread actor([&] {
    Courier::AwaitStart();
    User user;
    user.Settle();
    script(user);
    user.CloseWindow();
  });
  return App(splash_time).Main(arguments);
}

void User::Settle() {
  while (IsBusy()) {
  }
}

// Compares the count before and after a short pause: 41 and then 42 means busy. Once the
// application has ended both answers are absent and thus equal, which also ends the loop in
// Settle.
bool User::IsBusy() {
  const std::optional<int> before = Courier::Activity();
  std::this_thread::sleep_for(5ms);
  // Between two questions the message loop goes round, and so runs every timer that is due.
  for (int round = 0; round < 2; ++round) Courier::Activity();
  return Courier::Activity() != before;
}

void User::Press(Qt::Key key) {
  PostKey(key);
  Settle();
}

void User::Type(const std::string& text) {
  // Qt's codes for letters and digits equal the upper-case character, so 'n' is sent as key 0x4E
  // with the text "n".
  for (const QChar character : QString::fromStdString(text))
    PostKey(Qt::Key(character.toUpper().unicode()), character);
  Settle();
}

void User::HoldAndRelease(Qt::Key key, int repeats) {
  Courier::Post([=] {
    // Five repeats make six presses, all but the first marked as automatic. They share one call,
    // so a press that opened a modal loop would hold up the rest.
    for (int i = 0; i <= repeats; ++i) SendKey(QEvent::KeyPress, key, {}, i > 0);
    SendKey(QEvent::KeyRelease, key);
  });
  Settle();
}

void User::Tap(QPoint point) { Drag(point, point); }

void User::Tap(const std::string& text) {
  PostTap(text);
  Settle();
}

// For actions that keep the application busy. IsBusy also serves as the pause between two looks,
// and coming to rest before the keys appear is a failure.
void User::TapAndAwait(const std::string& text, const Texts& soft_keys) {
  PostTap(text);
  while (SoftKeys() != soft_keys) ASSERT_TRUE(IsBusy()) << "came to rest too soon";
}

void User::Drag(QPoint from, QPoint to) {
  // The window is looked up on the application's thread. Both points are relative to the main
  // window, even while a menu is open.
  const Target start = Courier::Ask([=] { return OnScreen(from); });
  PostDrag(start, {start.window, to});
  Settle();
}

void User::TurnWheel(int notches, QPoint point) {
  // A notch is 120 units; a negative number turns the wheel towards the user and scrolls down.
  Courier::Post([=] {
    QWheelEvent event(point, Screen().mapToGlobal(point), {},
                      {0, notches * QWheelEvent::DefaultDeltasPerStep}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Screen().windowHandle(), &event);
  });
  Settle();
}

void User::Choose(const Texts& path) {
  // Each tap waits for rest, so a submenu is open before its entry is looked for.
  for (const std::string& text : path) Tap(text);
}

void User::Resize(QSize size) {
  Courier::Post([=] { Screen().resize(size); });
  Settle();
}

void User::CloseWindow() {
  Courier::Post([] { Screen().close(); });
  Settle();
}

void User::HandOver(std::span<const uint8_t> data) {
  // Sent from the script's thread, which leaves the application free to receive it.
  EXPECT_TRUE(platform::SingleInstance("Velmora").Send(data));
  Settle();
}

void User::HandOver(const std::string& path) {
  // The quotes keep a path with spaces one word, and the size includes the closing zero: /a
  // becomes four characters and is sent as 10 bytes.
  const std::u16string line = platform::ToUtf16('"' + path + '"');
  HandOver({reinterpret_cast<const uint8_t*>(line.c_str()), (line.size() + 1) * sizeof(char16_t)});
}

bool User::WithFailedAllocation(size_t n, const std::function<void()>& actions) {
  // Queued ahead of whatever the actions post, so it takes effect before them. The result is read
  // before the reset and tells whether the failure really happened.
  Courier::Post([n] { memory.FailAllocation(n); });
  actions();
  const bool failed = Courier::Ask([] { return memory.AllocationFailed(); });
  Courier::Post([] { memory.FailAllocation(0); });
  return failed;
}

bool User::IsRunning() {
  // An application that has ended gives the default answer, false.
  return Courier::Ask([] { return Screen().isVisible(); });
}

bool User::IsMinimized() {
  return Courier::Ask([] { return Screen().isMinimized(); });
}

std::string User::Title() {
  const Texts titles = Courier::Ask([] { return TextsOf<QLabel>("title"); });
  return titles.empty() ? "" : titles.front();
}

Texts User::SoftKeys() {
  return Courier::Ask([] { return TextsOf<QAbstractButton>("softKey"); });
}

// The caption comes before the message. An empty list means that no message is shown.
Texts User::Message() {
  return Courier::Ask([] {
    Texts texts = TextsOf<QLabel>("caption");
    std::ranges::copy(TextsOf<QLabel>("message"), std::back_inserter(texts));
    return texts;
  });
}

Texts User::Controls() {
  return Courier::Ask([] {
    Texts texts;
    for (QWidget* widget : Visible<QWidget>()) {
      if (!BetweenBars().contains(widget->mapTo(&Screen(), widget->rect().center()))) continue;
      // The first property with a text wins, so a widget adds one entry at most. displayText leads
      // because it is what a line edit really shows.
      for (const char* property : {"displayText", "text", "plainText"}) {
        const QString text = widget->property(property).toString();
        if (text.isEmpty()) continue;
        texts.push_back(text.toStdString());
        break;
      }
    }
    return texts;
  });
}

Texts User::Rows() {
  return Courier::Ask([] {
    Texts texts;
    for (QTreeWidget* tree : Visible<QTreeWidget>()) {
      for (QTreeWidgetItem* row : RowsOf(*tree)) {
        QStringList columns;
        for (int i = 0; i < row->columnCount(); ++i) columns << row->text(i);
        // A plus marks a row whose children are folded away: a closed one with columns A and B
        // reads "+A|B".
        texts.push_back((row->childCount() > 0 && !row->isExpanded() ? "+" : "") +
                        columns.join('|').toStdString());
      }
    }
    return texts;
  });
}

Texts User::Headings() {
  return Courier::Ask([] {
    Texts texts;
    for (QTreeWidget* list : Visible<QTreeWidget>()) {
      const QHeaderView& header = *list->header();
      if (header.isHidden()) continue;
      for (int i = 0; i < header.count(); ++i) {
        const int left = header.sectionViewportPosition(i);
        // Counts headings that are visible in full: at 150 and 60 wide, one ends at 210 and is
        // left out of a view 200 wide.
        if (left >= 0 && left + header.sectionSize(i) <= header.viewport()->width())
          texts.push_back(list->headerItem()->text(i).toStdString());
      }
    }
    return texts;
  });
}

Texts User::CutTexts() {
  return Courier::Ask([] {
    // Qt keeps this much free on either side of the text, inside the contents.
    constexpr int kTextMargin = 2;
    Texts texts;
    for (QLineEdit* edit : Visible<QLineEdit>()) {
      QStyleOptionFrame frame;
      frame.initFrom(edit);
      frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
      const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit) -
                             edit->textMargins();
      // With contents 60 pixels wide, a text may take up to 56.
      if (edit->fontMetrics().horizontalAdvance(edit->displayText()) > contents.width() - 2 * kTextMargin)
        texts.push_back(edit->displayText().toStdString());
    }
    for (QTreeWidget* tree : Visible<QTreeWidget>()) {
      QStyleOptionViewItem cell;
      cell.initFrom(tree->viewport());
      for (QTreeWidgetItem* row : RowsOf(*tree)) {
        for (int column = 0; column < row->columnCount(); ++column) {
          const QModelIndex index = tree->indexFromItem(row, column);
          // Compares the width that the cell asks for, margins included, with the width its column
          // has.
          if (tree->itemDelegateForIndex(index)->sizeHint(cell, index).width() > tree->columnWidth(column))
            texts.push_back(row->text(column).toStdString());
        }
      }
    }
    return texts;
  });
}

// The path must end at an entry that opens a menu, because the popup is read without a test for
// null.
Texts User::MenuItems(const Texts& path) {
  Choose(path);
  const Texts items = Courier::Ask([] {
    Texts texts;
    for (QAction* action : QApplication::activePopupWidget()->actions()) {
      // The star goes inside the parentheses, so a checked entry that is disabled would read
      // "(*Name)".
      const std::string text = (action->isChecked() ? "*" : "") + action->text().toStdString();
      if (!action->isSeparator()) texts.push_back(action->isEnabled() ? text : '(' + text + ')');
    }
    return texts;
  });
  // Closes the menu again, so that the next step starts from the main view.
  Press(Qt::Key_F2);
  return items;
}

Texts User::Help() {
  return Courier::Ask([] {
    QTextBrowser* help = ShownHelp();
    if (!help) return Texts{};
    // The paragraph at the upper edge tells how far the page has been scrolled.
    const QTextCursor top = help->cursorForPosition({help->viewport()->width() / 4, 0});
    return Texts{help->windowTitle().toStdString(), top.block().text().toStdString()};
  });
}

// The darkest pixel decides: 0 for an area all white, 255 as soon as one pixel is black. The area
// has to lie within the window.
int User::Darkness(QRect area) {
  return Courier::Ask([=] {
    const QImage image =
        Screen().screen()->grabWindow(Screen().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    int darkness = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x)
        darkness = std::max(darkness, 255 - qGray(image.pixel(x, y)));
    }
    return darkness;
  });
}

// Gives the smallest rectangle around all pixels of the colour, including whatever lies between
// them, and an empty one if there are none. The bars are left out, as their icons could have the
// same colour.
QRect User::AreaOf(QColor color) {
  return Courier::Ask([=] {
    constexpr int kTolerance = 12;
    const QRect inside = BetweenBars();
    // The window's own pixels, so that a change that was never painted is missed here as a user would miss
    // it.
    const QImage image =
        Screen().screen()->grabWindow(Screen().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = color.rgb();
    QRect area;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      // The cast relies on the conversion above, which gives four bytes to each pixel.
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int distance =
            std::max({std::abs(qRed(row[x]) - qRed(wanted)), std::abs(qGreen(row[x]) - qGreen(wanted)),
                      std::abs(qBlue(row[x]) - qBlue(wanted))});
        // Each channel may be off by 12: for pure red, 243, 12, 12 still counts and 242, 0, 0 does
        // not.
        if (distance <= kTolerance) area |= QRect(x, y, 1, 1);
      }
    }
    return area;
  });
}

}  // namespace qv::test
