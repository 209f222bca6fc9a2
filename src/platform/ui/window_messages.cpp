// How a message finds its handler. What a window does on the screen is in qt/window.cpp.
#include <algorithm>
#include <utility>

#include "platform/ui/top_level_window.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// A message that points at something carries the pointer as a number; only these two convert it.
template <typename T>
intptr_t PointerParam(T* pointer) {
  return reinterpret_cast<intptr_t>(pointer);
}

template <typename T>
T* FromPointerParam(uintptr_t param) {
  return reinterpret_cast<T*>(param);
}

}  // namespace

// A window counts as alive only while its whole chain of parents does, so destroying a parent
// silences its children without touching their own flags.
bool CWnd::IsWindow() const { return m_peer && !m_destroyed && (!m_parent || m_parent->IsWindow()); }

CTopLevelWnd& CWnd::GetTopLevelParent() {
  // The cast is unchecked: a window without a parent must be a `CTopLevelWnd`.
  return m_parent ? m_parent->GetTopLevelParent() : static_cast<CTopLevelWnd&>(*this);
}

CWnd* CWnd::GetDlgItem(Id id) const {
  // Searches direct children only; with duplicate ids the first in `m_children` wins.
  const auto found = std::ranges::find(m_children, id, &CWnd::m_id);
  return found == m_children.end() ? nullptr : *found;
}

void CWnd::SetFocus() {
  if (GetTopLevelParent().MoveFocusTo(*this)) SendMessage(WM_SETFOCUS);
}

bool CWnd::HasFocus() { return &GetTopLevelParent().GetFocus() == this; }

void CWnd::MapMessage(MessageId id, std::function<void(const Message&)> handler) {
  // Replaces any earlier handler for the id. `WindowProc` looks here first, so a mapped message no
  // longer reaches its `On...` method.
  m_messages[id] = std::move(handler);
}

void CWnd::MapNotification(Notification code, Id control, std::function<void()> handler) {
  m_notifications[{code, control}] = std::move(handler);
}

bool CWnd::SendMessage(MessageId id, uintptr_t wparam, intptr_t lparam) {
  // A sent message has no position of its own, so it carries the one that `DispatchMessage` last
  // stored in this window.
  return IsWindow() && WindowProc({id, wparam, lparam, m_pointer, this});
}

void CWnd::SendActivate(bool active, CWnd* other) { SendMessage(WM_ACTIVATE, active, PointerParam(other)); }

void CWnd::PostActivate(bool active) { PostMessage(WM_ACTIVATE, active); }

void CWnd::SendInitMenuPopup(std::vector<MenuItem>& items) {
  SendMessage(WM_INITMENUPOPUP, PointerParam(&items));
}

void CWnd::SendCopyData(CWnd* sender, std::span<const uint8_t> data) {
  // `data` is a local parameter, so its address is good only because the handler runs before this
  // call returns; a posted message would outlive it.
  SendMessage(WM_COPYDATA, PointerParam(sender), PointerParam(&data));
}

bool CWnd::DispatchMessage(Message message) {
  if (!IsWindow()) return true;
  message.window = this;
  m_pointer = message.point;
  // The target and then each ancestor may consume the message before the target handles it;
  // `message.window` keeps naming the target throughout.
  for (CWnd* window = this; window; window = window->m_parent) {
    if (window->PreTranslateMessage(message)) return true;
  }
  return WindowProc(message);
}

bool CWnd::WindowProc(const Message& message) {
  if (const auto mapped = m_messages.find(message.id); mapped != m_messages.end()) {
    mapped->second(message);
    return true;
  }
  const auto [id, wparam, lparam, point, window] = message;
  switch (id) {
    case WM_COMMAND: return ExecuteCommand(static_cast<Id>(wparam));
    case WM_NOTIFY: OnNotify(static_cast<Notification>(lparam), static_cast<Id>(wparam)); break;
    case WM_CLOSE: OnClose(); break;
    // The size is read from the window at this moment, not from the message's parameters.
    case WM_SIZE: OnSize(GetClientRect().Size()); break;
    case WM_SHOWWINDOW: OnShowWindow(wparam); break;
    case WM_SETFOCUS: OnSetFocus(); break;
    case WM_ACTIVATE: OnActivate(wparam, FromPointerParam<CWnd>(lparam)); break;
    case WM_HIBERNATE: OnHibernate(); break;
    case WM_TIMER: OnTimer(static_cast<Id>(wparam)); break;
    case WM_HELP: OnHelp(); break;
    case WM_INITMENUPOPUP: OnInitMenuPopup(*FromPointerParam<std::vector<MenuItem>>(wparam)); break;
    case WM_COPYDATA:
      OnCopyData(FromPointerParam<CWnd>(wparam), *FromPointerParam<const std::span<const uint8_t>>(lparam));
      break;
    default: return OnInputMessage(message);
  }
  return true;
}

// Only key and button presses report whether they were handled. The other cases return false even
// after their handler has run, as does an unknown id.
bool CWnd::OnInputMessage(const Message& message) {
  const auto [id, wparam, lparam, point, window] = message;
  switch (id) {
    case WM_KEYDOWN: return OnKeyDown(message.Key(), message.KeyFlags());
    case WM_LBUTTONDOWN: return OnLButtonDown(point);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(point);
    case WM_LBUTTONUP: OnLButtonUp(point); break;
    case WM_MOUSEMOVE: OnMouseMove(point); break;
    case WM_CAPTURECHANGED: OnCaptureChanged(); break;
    case WM_MOUSEWHEEL: OnMouseWheel(SB_VERT, static_cast<int>(lparam)); break;
    case WM_MOUSEHWHEEL: OnMouseWheel(SB_HORZ, static_cast<int>(lparam)); break;
    case WM_HSCROLL: OnScroll(SB_HORZ, static_cast<ScrollCode>(wparam)); break;
    case WM_VSCROLL: OnScroll(SB_VERT, static_cast<ScrollCode>(wparam)); break;
  }
  return false;
}

void CWnd::OnNotify(Notification code, Id control) {
  // A control's own mapping comes first. Otherwise a `kReflected` code goes to the parent under
  // the control's id: from a control with `m_id` 7, the parent receives `wparam` 7 and looks up
  // `{code, 7}`.
  if (const auto mapped = m_notifications.find({code, control}); mapped != m_notifications.end()) {
    mapped->second();
  } else if (control == kReflected && m_parent) {
    m_parent->SendMessage(WM_NOTIFY, m_id, code);
  }
}

void CWnd::OnHelp() {
  // Each parent without a `WM_HELP` mapping can pass the request on in the same way; at the root
  // it ends quietly.
  if (m_parent) m_parent->SendMessage(WM_HELP);
}

}  // namespace platform::ui
