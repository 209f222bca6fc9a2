// The row of picture buttons below the page, with the page box in its middle.
#pragma once

#include <vector>

#include "app/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame_window.h"

namespace qv::app {

/// Whether the screen is larger than 240 x 320, so that the bars take their doubled measures.
bool IsLargeScreen();

/// The row of picture buttons below the page, with the page box in its middle. A tap sends the button's
/// command to the frame, and so does Enter in the box, as `control::kPageEdit`.
class CClassicToolBar final : public ui::CToolBar {
 public:
  CClassicToolBar();

  int GetHeight() const { return m_metrics.height; }

  /// The picture decides where the button goes.
  void AddButton(Id command, Id bitmap);
  void SetBackground(Id bitmap) { m_background = ui::CBitmap(bitmap); }

  void CreatePageEdit();
  void EnablePageEdit() { m_pageEdit.EnableWindow(true); }
  /// The number that the box starts with, or 0.
  int GetPageNumber() const;
  /// The box grows into the room between the buttons for a text that is wider than it, and beyond that the
  /// text gets smaller, so that it shows whole.
  void SetPageText(CStringView text);
  /// So that what is typed next replaces it.
  void SelectPageText() { m_pageEdit.SelectAll(); }

  void Layout();

 private:
  struct Metrics {
    int scale;
    int height;
    int button_size;
    int button_top;
    CSize edit_size;
  };

  struct Button {
    Id command;
    Id bitmap_id;
    ui::CBitmap bitmap;
    int left = 0;
  };

  int ButtonLeft(Id bitmap) const;
  /// Places the box for its text, and chooses the text's size.
  void FitPageEdit();

  bool PreTranslateMessage(const ui::Message& message) override;
  void OnPaint(ui::CDC& dc) override;
  bool OnLButtonDown(CPoint point) override;
  void OnShowWindow(bool shown) override;
  void OnSetFocus() override { GetParent()->SetFocus(); }

  const Metrics m_metrics;
  std::vector<Button> m_buttons;
  ui::CBitmap m_background;
  ui::CEdit m_pageEdit;
};

}  // namespace qv::app
