// The connection to the desktop, which holds the phone's screen.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/graphics.h"

namespace platform::ui {

/// The connection to the desktop, and the window that plays the phone's screen. Windows can exist only while
/// it does.
class Session {
 public:
  Session(CStringView title, const CBitmap& icon);
  ~Session();

  /// Calls `handler` whenever the file descriptor has something to read. A negative one never has.
  void WhenReadable(int descriptor, std::function<void()> handler);

  /// Dispatches messages until `PostQuitMessage`, which may have been called already.
  void Run();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace platform::ui
