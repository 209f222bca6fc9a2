// The pane above the page that holds the bookmark tree, whose lower edge opens, closes and sizes it.
#pragma once

#include "app/resources.h"
#include "platform/ui/window.h"

namespace qv::app {

/// The pane above the page that holds the bookmark tree. Its lower edge is a bar: a tap on the grip in the
/// middle opens or closes the pane, and the rest of the bar drags its height. It also places the page view.
class CClassicSliderWnd final : public ui::CWnd {
 public:
  CClassicSliderWnd();

  void SetBitmaps(Id strip, Id grip);

  /// Makes the tree its child, and gives it a third of the frame for when it opens.
  void Attach(ui::CWnd& page_view, ui::CWnd& tree);

  /// A pane that is not shown takes no room, open or not. The change takes effect with the next `SetOpen`.
  void SetShown(bool shown) { m_shown = shown; }
  bool IsShown() const { return m_shown; }

  /// Lays out the pane, the tree and the page view.
  void SetOpen(bool open);
  bool IsOpen() const { return m_open; }
  /// Opens the pane with the focus in the tree, or closes it with the focus in the page view.
  void Toggle();

  /// Whether a change of the page view's size is the pane's own doing.
  bool IsLayingOut() const { return m_layingOut; }

 private:
  struct Metrics {
    int grip_width;
    int open_bar_height;
    int closed_bar_height;
    int reserved_height;  ///< Below the page view, for the toolbar.
  };

  enum class Drag { None, Pressed, Moving };

  int ClampHeight(int height) const;
  CRect BarRect() const;
  CRect GripRect() const;
  void EndDrag();

  void OnSize(CSize client) override;
  void OnPaint(ui::CDC& dc) override;
  bool OnLButtonDown(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnLButtonUp(CPoint point) override;
  void OnCaptureChanged() override { EndDrag(); }

  const Metrics m_metrics;
  ui::CBitmap m_strip;
  ui::CBitmap m_grip;
  ui::CWnd* m_pageView = nullptr;
  ui::CWnd* m_tree = nullptr;
  int m_height;
  bool m_shown = false;
  bool m_open = false;
  bool m_layingOut = false;
  Drag m_drag = Drag::None;
  int m_pressY = 0;
  int m_draggedHeight = 0;
};

}  // namespace qv::app
