#pragma once

#include <QColor>
#include <QRect>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qv::test {

using Texts = std::vector<std::string>;

/// Sits in front of the real application, on Qt's offscreen platform. It acts by key and pointer events
/// alone, and knows only what the screen shows. Keys go to the window that has the keyboard. Every action
/// returns when the application has come to rest.
///
/// The application blocks in its modal loops, so the script runs on a thread of its own.
class User {
 public:
  using Script = std::function<void(User&)>;

  /// Starts the viewer, runs the script and closes the window if the script has not. Returns the exit code.
  static int Run(const Texts& arguments, const Script& script, std::chrono::milliseconds splash_time = {});

  void Press(Qt::Key key);
  void Type(const std::string& text);
  /// Sends a press, repeats and the release in one burst, as a busy program finds them.
  void HoldAndRelease(Qt::Key key, int repeats);
  void Tap(QPoint point);
  /// Taps a button, a check box, a soft key or a row with this text.
  void Tap(const std::string& text);
  void Drag(QPoint from, QPoint to);
  void TurnWheel(int notches, QPoint point = {240, 320});
  /// Taps a soft key, and then the items of its menus.
  void Choose(const Texts& path);
  /// For a tap after which the application does not come to rest: returns when the soft keys read
  /// `soft_keys`.
  void TapAndAwait(const std::string& text, const Texts& soft_keys);
  void Resize(QSize size);
  void CloseWindow();
  /// Plays a second instance that hands over these bytes.
  void HandOver(std::span<const uint8_t> data);
  void HandOver(const std::string& path);

  /// Runs `actions` while the library's n-th allocation, and every later one of its size, fails. Returns
  /// whether it came to that.
  static bool WithFailedAllocation(size_t n, const std::function<void()>& actions);

  bool IsRunning();
  bool IsMinimized();
  /// Whether any timer fires within a moment.
  bool IsBusy();
  std::string Title();
  Texts SoftKeys();
  /// Of the message box: caption and text. Empty when there is none.
  Texts Message();
  /// The visible labels, buttons and edits between the bars.
  Texts Controls();
  /// The visible rows of lists and trees: "+" before one that can be expanded, "|" between columns.
  Texts Rows();
  /// The column headings of the visible lists that show whole, as the list is scrolled now.
  Texts Headings();
  /// The texts of the visible edits and list rows that are wider than the room that their edit or their column
  /// gives them.
  Texts CutTexts();
  /// The items of the menu that `path` leads to; "(x)" is disabled and "*x" is ticked. The menu is closed
  /// again.
  Texts MenuItems(const Texts& path);
  /// The help window's title and the line at the top of its view; empty when it is not shown.
  Texts Help();
  /// The box around the pixels of about this colour, between the bars.
  QRect AreaOf(QColor color);
  /// How dark the darkest pixel of the area is, from 0 for white to 255 for black: how much a mark there
  /// stands out.
  int Darkness(QRect area);

 private:
  void Settle();
};

}  // namespace qv::test
