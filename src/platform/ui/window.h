// A window: a rectangle of the screen that draws itself and receives messages.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/ui/command_target.h"
#include "platform/ui/graphics.h"
#include "platform/ui/messages.h"
#include "platform/ui/resources.h"

namespace platform::ui {

class CTopLevelWnd;
class Peer;

/// The thumb moves from `min` to `max - page + 1`. A bar with nothing to scroll stays, disabled.
struct SCROLLINFO {
  int min = 0;
  int max = 0;
  int page = 0;
  int position = 0;
  int track_position = 0;  ///< Where the user holds the thumb; only read.
};

/// A rectangle of the screen that draws itself and receives messages.
///
/// The system's messages arrive at the virtual handlers; commands, notifications and a program's own messages
/// go through the message map that the constructor fills. Every operation needs `Create` to have been called
/// and stays safe after `DestroyWindow`, so a handler can finish after the program was told to end beneath
/// it.
class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  /// Returns false when `OnCreate` does.
  bool Create(uint32_t style, const CRect& rect, CWnd* parent, Id id);

  /// Takes the window and its children off the screen for good; they get no more messages.
  virtual void DestroyWindow();
  bool IsWindow() const;

  CWnd* GetParent() const { return m_parent; }
  void SetParent(CWnd& parent);
  CTopLevelWnd& GetTopLevelParent();
  const std::vector<CWnd*>& GetChildren() const { return m_children; }
  /// The direct child with this identifier, or null.
  CWnd* GetDlgItem(Id id) const;
  Id GetDlgCtrlID() const { return m_id; }
  void SetDlgCtrlID(Id id) { m_id = id; }

  uint32_t GetStyle() const { return m_style; }
  void ModifyStyle(uint32_t remove, uint32_t add);
  void ShowWindow(bool show);
  /// Whether the window itself is shown, whatever its parents are.
  bool IsWindowVisible() const { return m_style & WS_VISIBLE; }
  void EnableWindow(bool enable);
  void BringWindowToTop();

  /// In the parent's client coordinates.
  const CRect& GetWindowRect() const { return m_rect; }
  /// What the border and the scroll bars leave, from (0, 0).
  CRect GetClientRect() const;
  void MoveWindow(const CRect& rect);
  /// Has the window painted when the message loop next runs. It draws nothing, so any fiber may call it.
  void Invalidate();

  CString GetWindowText() const;
  void SetWindowText(CStringView text);
  const LOGFONT& GetFont() const { return m_font; }
  void SetFont(const LOGFONT& font);
  TEXTMETRIC GetTextMetrics() const;
  int GetTextWidth(CStringView text) const;

  SCROLLINFO GetScrollInfo(ScrollBar bar) const;
  void SetScrollInfo(ScrollBar bar, const SCROLLINFO& info);

  /// Each top-level window remembers a focus of its own, which gets the keys while that window is on top.
  void SetFocus();
  bool HasFocus();

  /// Claims the pointer until `ReleaseCapture`. Whoever loses the claim gets `OnCaptureChanged`.
  void SetCapture();
  static void ReleaseCapture();

  /// Calls `OnTimer` again and again, inside modal loops too, even one that `OnTimer` itself has entered.
  void SetTimer(Id timer, std::chrono::milliseconds period);
  void KillTimer(Id timer);

  /// Runs the handler at once. Returns whether it kept the message from a control's own handling.
  bool SendMessage(MessageId id, uintptr_t wparam = 0, intptr_t lparam = 0);
  /// Runs the handler from the message loop, if the window still exists by then.
  void PostMessage(MessageId id, uintptr_t wparam = 0, intptr_t lparam = 0);
  /// A message of the program's own, with what it carries.
  template <typename Value>
  bool SendMessage(MessageWith<Value> message, std::type_identity_t<Value> value) {
    return SendMessage(message.id, static_cast<uintptr_t>(value));
  }
  template <typename Value>
  void PostMessage(MessageWith<Value> message, std::type_identity_t<Value> value) {
    PostMessage(message.id, static_cast<uintptr_t>(value));
  }
  /// As `SendMessage`, but first offers the message to `PreTranslateMessage` here and in every parent.
  bool DispatchMessage(Message message);

  // The system's messages that carry more than numbers. What `other`, `items` and `data` point at lives only
  // as long as the call, so these are sent and never posted; a posted activation names no other window.
  void SendActivate(bool active, CWnd* other);
  void PostActivate(bool active);
  void SendInitMenuPopup(std::vector<MenuItem>& items);
  void SendCopyData(CWnd* sender, std::span<const uint8_t> data);

  /// The toolkit's side of the window, for the layer's own use.
  Peer& GetPeer() const { return *m_peer; }

 protected:
  /// In `MapNotification`, stands for the control itself.
  static constexpr Id kReflected = 0;

  void MapMessage(MessageId id, std::function<void(const Message&)> handler);
  /// The handler gets what the message carries, and the message for the rest, such as where the pointer was.
  template <typename Value>
  void MapMessage(MessageWith<Value> message,
                  std::type_identity_t<std::function<void(Value, const Message&)>> handler) {
    MapMessage(message.id, [handler = std::move(handler)](const Message& received) {
      handler(static_cast<Value>(received.wparam), received);
    });
  }
  void MapNotification(Notification code, Id control, std::function<void()> handler);

  virtual std::unique_ptr<Peer> CreatePeer();
  /// Returns the style with which the window is really created.
  virtual uint32_t PreCreateWindow(uint32_t style) { return style; }
  /// Sees the input of this window and of its descendants first. Returns true to eat it.
  virtual bool PreTranslateMessage(const Message&) { return false; }

  virtual bool OnCreate() { return true; }
  virtual void OnClose() {}
  virtual void OnSize(CSize /*client*/) {}
  virtual void OnPaint(CDC&) {}
  virtual void OnShowWindow(bool /*shown*/) {}
  virtual void OnSetFocus() {}
  /// `other` is the window of this program that gains or loses the screen in turn, if there is one.
  virtual void OnActivate(bool /*active*/, CWnd* /*other*/) {}
  virtual void OnHibernate() {}
  virtual void OnTimer(Id /*timer*/) {}
  virtual void OnHelp();
  virtual void OnInitMenuPopup(std::vector<MenuItem>& /*items*/) {}
  virtual void OnCopyData(CWnd* /*sender*/, std::span<const uint8_t> /*data*/) {}
  virtual void OnScroll(ScrollBar, ScrollCode) {}
  /// Positive `notches` are turned up or to the left.
  virtual void OnMouseWheel(ScrollBar, int /*notches*/) {}
  virtual void OnMouseMove(CPoint) {}
  virtual void OnLButtonUp(CPoint) {}
  virtual void OnCaptureChanged() {}

  // These return true to keep the input from the control's own handling.
  virtual bool OnKeyDown(VirtualKey, uint32_t /*flags*/) { return false; }
  virtual bool OnLButtonDown(CPoint) { return false; }
  virtual bool OnLButtonDblClk(CPoint point) { return OnLButtonDown(point); }

 private:
  friend class Peer;

  bool WindowProc(const Message& message);
  bool OnInputMessage(const Message& message);
  void OnNotify(Notification code, Id control);
  void LeaveParent();

  std::unique_ptr<Peer> m_peer;
  CWnd* m_parent = nullptr;
  std::vector<CWnd*> m_children;
  Id m_id = 0;
  uint32_t m_style = 0;
  CRect m_rect;
  LOGFONT m_font;
  CPoint m_pointer;
  bool m_destroyed = false;
  std::map<MessageId, std::function<void(const Message&)>> m_messages;
  std::map<std::pair<Notification, Id>, std::function<void()>> m_notifications;
};

}  // namespace platform::ui
