// The vocabulary of the window system: messages, keys, styles and standard commands.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/ui/types.h"

namespace platform::ui {

class CWnd;

using MessageId = uint32_t;

inline constexpr MessageId WM_SIZE = 0x0005;
inline constexpr MessageId WM_ACTIVATE = 0x0006;
inline constexpr MessageId WM_SETFOCUS = 0x0007;
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_SHOWWINDOW = 0x0018;
inline constexpr MessageId WM_COPYDATA = 0x004A;
inline constexpr MessageId WM_NOTIFY = 0x004E;
inline constexpr MessageId WM_HELP = 0x0053;
inline constexpr MessageId WM_KEYDOWN = 0x0100;
inline constexpr MessageId WM_KEYUP = 0x0101;
inline constexpr MessageId WM_COMMAND = 0x0111;
inline constexpr MessageId WM_TIMER = 0x0113;
inline constexpr MessageId WM_HSCROLL = 0x0114;
inline constexpr MessageId WM_VSCROLL = 0x0115;
inline constexpr MessageId WM_INITMENUPOPUP = 0x0117;
inline constexpr MessageId WM_MOUSEMOVE = 0x0200;
inline constexpr MessageId WM_LBUTTONDOWN = 0x0201;
inline constexpr MessageId WM_LBUTTONUP = 0x0202;
inline constexpr MessageId WM_LBUTTONDBLCLK = 0x0203;
inline constexpr MessageId WM_MOUSEWHEEL = 0x020A;
inline constexpr MessageId WM_MOUSEHWHEEL = 0x020E;
inline constexpr MessageId WM_CAPTURECHANGED = 0x0215;
inline constexpr MessageId WM_INITIALUPDATE = 0x0364;
inline constexpr MessageId WM_HIBERNATE = 0x03FF;
/// Messages from these two on mean what the receiver's message map says.
inline constexpr MessageId WM_USER = 0x0400;
inline constexpr MessageId WM_APP = 0x8000;

/// A message of the program's own that carries one number, flag or choice in `wparam`. Its senders and its
/// handler name the message, and so agree on what it carries.
template <typename Value>
requires std::is_integral_v<Value> || std::is_enum_v<Value>
struct MessageWith {
  MessageId id;
};

enum VirtualKey : uint32_t {
  VK_NONE = 0x00,  ///< Any key that only types text.
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,  ///< The phone's Back key.
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_F4 = 0x73,
};

/// Flags of a key message.
inline constexpr uint32_t KF_SHIFT = 0x0001;
inline constexpr uint32_t KF_REPEAT = 0x4000;

/// What `wparam` and `lparam` hold is known to `CWnd`, which hands them to typed handlers.
struct Message {
  MessageId id = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  CPoint point;            ///< Where the pointer last was in the receiver, in client coordinates.
  CWnd* window = nullptr;  ///< The receiver.

  /// Whether this is the press of `key`.
  bool IsKeyDown(VirtualKey key) const { return id == WM_KEYDOWN && wparam == key; }
  /// Of a key message: the key, and its `KF_` flags.
  VirtualKey Key() const { return static_cast<VirtualKey>(wparam); }
  uint32_t KeyFlags() const { return static_cast<uint32_t>(lparam); }
};

inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
/// On a top-level window the same bit takes the OK button out of the title bar.
inline constexpr uint32_t WS_NONAVDONEBUTTON = 0x00010000;

enum ScrollBar : uint8_t { SB_HORZ, SB_VERT };

enum ScrollCode : uint8_t {
  SB_LINEUP,
  SB_LINEDOWN,
  SB_PAGEUP,
  SB_PAGEDOWN,
  SB_THUMBTRACK = 5,
  SB_TOP,
  SB_BOTTOM,
};

/// What a control tells itself and then its parent. Notifications are posted, so that a handler never runs
/// inside the control and is free to empty it.
enum Notification : uint8_t { NM_CLICK, TVN_SELCHANGED, EN_SETFOCUS };

inline constexpr Id IDOK = 1;
inline constexpr Id IDCANCEL = 2;
inline constexpr Id IDYES = 6;
inline constexpr Id IDNO = 7;
inline constexpr Id ID_FILE_NEW = 57600;
inline constexpr Id ID_FILE_OPEN = 57601;
inline constexpr Id ID_FILE_CLOSE = 57602;

}  // namespace platform::ui
