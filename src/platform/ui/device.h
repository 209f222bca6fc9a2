// The phone, as the desktop plays it.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"
#include "platform/ui/types.h"

namespace platform::ui {

/// 480 x 640, or 240 x 320 when the environment has VELMORA_SCREEN=240x320. The window starts at this size.
CSize GetScreenSize();

/// 1 on the small screen and 2 on the large one.
int GetScreenScale();

/// The width of the border of a `WS_BORDER` window.
inline constexpr int kBorderWidth = 1;

/// Whether the key is held now, which may differ from what a message that has waited in the queue says.
bool IsKeyDown(VirtualKey key);

/// Ends any composition of the input method and puts its panel away.
void CloseInputMethod();

/// The wait cursor shows from the first `BeginWaitCursor` until each has had its `EndWaitCursor`.
void BeginWaitCursor();
void EndWaitCursor();

/// Shows the wait cursor for as long as it lives.
class CWaitCursor {
 public:
  CWaitCursor() { BeginWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  ~CWaitCursor() { EndWaitCursor(); }
};

void BringToForeground();
void SendToBackground();

inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;

/// Shows a box over whatever is on the screen and runs a modal loop until it is answered. Returns `IDOK`,
/// `IDYES` or `IDNO`, and `IDCANCEL` when the program ends first.
Id MessageBox(CStringView text, CStringView caption, uint32_t type);

}  // namespace platform::ui
