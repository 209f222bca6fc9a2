// The simple controls. Their styles are read when they are created.
#pragma once

#include "platform/ui/window.h"

namespace platform::ui {

inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_CENTERIMAGE = 0x0200;  ///< Centres the text vertically.

/// Text that wraps.
class CStatic : public CWnd {
 protected:
  std::unique_ptr<Peer> CreatePeer() override;
};

inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;

/// A push button, which gives its parent its identifier as a command, or a check box.
class CButton : public CWnd {
 public:
  bool GetCheck() const;
  void SetCheck(bool checked);

 protected:
  std::unique_ptr<Peer> CreatePeer() override;
  bool OnKeyDown(VirtualKey key, uint32_t flags) override;
};

inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_MULTILINE = 0x0004;  ///< For reading only.
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_NUMBER = 0x2000;

class CEdit : public CWnd {
 public:
  // Both are for single-line edits.
  void SelectAll();
  /// Deletes the character before the caret, unless text is selected.
  void DeleteBeforeCaret();

 protected:
  std::unique_ptr<Peer> CreatePeer() override;
  void OnSetFocus() override { PostMessage(WM_NOTIFY, kReflected, EN_SETFOCUS); }
};

/// A horizontal trackbar with a tick at every position. Moving its thumb sends the parent `WM_HSCROLL`.
class CSliderCtrl : public CWnd {
 public:
  void SetRange(int min, int max);
  int GetPos() const;
  void SetPos(int position);

  /// Keeps two sibling windows beside its ends.
  void SetBuddies(CWnd& left, CWnd& right);

 protected:
  std::unique_ptr<Peer> CreatePeer() override;
  void OnSize(CSize client) override;

 private:
  CWnd* m_leftBuddy = nullptr;
  CWnd* m_rightBuddy = nullptr;
};

}  // namespace platform::ui
