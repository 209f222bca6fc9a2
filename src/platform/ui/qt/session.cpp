/*
 * Holds the Qt application and the phone's screen for the life of a `Session` and runs their event
 * loop. `Run` blocks until `PostQuitMessage` closes the screen and ends the loop, since closing
 * the last window does not end it.
 */
#include "platform/ui/session.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include "platform/ui/application.h"
#include "platform/ui/qt/convert.h"
#include "platform/ui/qt/screen.h"
#include "platform/ui/qt/theme.h"

namespace platform::ui {
namespace {

/// Gives the desktop no say in the look, which is the phone's, and Qt none of the program's arguments.
class Application final : public QApplication {
 public:
  // Qt reads the desktop setting while it constructs the application, so `Prepare` changes it on
  // the way to the base class. Qt also keeps references to the arguments, hence their static
  // storage.
  Application(CStringView title, const CBitmap& bitmap) : QApplication(Prepare(), s_arguments) {
    setApplicationName(ToQt(title));
    setQuitOnLastWindowClosed(false);
    QIcon icon;
    for (const QImage& image : bitmap.GetPicture().renditions) icon.addPixmap(QPixmap::fromImage(image));
    setWindowIcon(icon);
    qt::theme::Install();
  }

 private:
  static int& Prepare() {
    setDesktopSettingsAware(false);
    return s_argumentCount;
  }

  static inline int s_argumentCount = 1;
  static inline char* s_arguments[] = {program_invocation_name, nullptr};
};

}  // namespace

struct Session::State {
  State(CStringView title, const CBitmap& icon) : application(title, icon) {}

  // The order counts: widgets need the application from their construction to their destruction.
  Application application;
  Screen screen;
};

Session::Session(CStringView title, const CBitmap& icon) : m_state(std::make_unique<State>(title, icon)) {}
Session::~Session() = default;

void Session::WhenReadable(int descriptor, std::function<void()> handler) {
  if (descriptor < 0) return;
  auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, &m_state->screen);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, std::move(handler));
}

void Session::Run() {
  // An `exit` before `exec` has no effect, so a quit that came earlier is recognised by the closed
  // screen.
  if (!m_state->screen.IsClosed()) QApplication::exec();
}

void PostQuitMessage() {
  Screen::Get().Close();
  QApplication::exit();
}

}  // namespace platform::ui
