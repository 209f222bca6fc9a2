// Moves a view from page to page, by scrolling, zooming and turning.
#pragma once

#include <optional>

#include "pdf/viewer/view_updates.h"

namespace qv::pdf::viewer {

struct LinkRecord;

/// Where in the view a target is put.
enum class ScrollPlacement {
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Center,
  Nearest,  ///< Wherever the least scrolling puts it. Its top left corner wins if it does not fit.
  /// As `Nearest` for a target on the page that the view counts as current, while that leaves it whole in view
  /// and its page current, so that what names the current page names the target's. A target on another page,
  /// or one that `Nearest` would leave on a neighbour's ground, is shown from the top of its page when it shows
  /// whole from there, and else in the middle of the view.
  OnItsPage,
};

/// Moves a view: from page to page, by scrolling, zooming and turning. Each operation is one update of the
/// view, and raises what laying out and redrawing raise. Distances are in pixels.
class Navigator {
 public:
  /// Turns apply to `pages`, the document's.
  Navigator(ViewUpdates& view, DocInfoManager& pages) : view_(view), pages_(pages) {}

  /// Keeps the current page where it is in the window.
  void SetPageLayout(LayoutMode mode);

  void FirstPage();
  void LastPage();
  void NextPage();
  void PreviousPage();

  /// Does nothing for the current page, nor for one that the document does not have.
  void GoToPage(int32_t page);
  void GoToPageIfOutsideGrid(int32_t page);

  bool CanGoPrevious();
  bool CanGoNext();
  bool CanGoLast();

  /// These stop at the edges of the content.
  void ScrollTo(BigPoint origin);
  void ScrollBy(BigPoint distance);
  void ScrollLeft(int64_t distance);
  void ScrollRight(int64_t distance);

  /// From an edge of the content these go on to the facing edge of the neighbouring page.
  void ScrollUp(int64_t distance);
  void ScrollDown(int64_t distance);

  /// Shows a rectangle or a point in the space of one of the document's pages.
  void ScrollRectIntoView(int32_t page, const FixedRect& rect, ScrollPlacement placement, int32_t margin);
  void ScrollToPagePoint(int32_t page, FixedPoint point, ScrollPlacement placement);

  /// Zooms to fit one of the document's pages, and shows it.
  void FitPage(int32_t page);

  /// These keep the middle of the view on the same spot of the document, but for a page that is fitted to the
  /// width while it shows whole, or turned while it is fitted to the width: the view goes to that page's top
  /// edge. `zoom` is for `Explicit` alone.
  void SetZoom(ZoomMode mode, Fixed16_16 zoom = 1_fx);
  /// Zooms in by a step, and keeps `focus`, the focused link where one is in view, in view.
  void ZoomIn(const LinkRecord* focus = nullptr);
  void ZoomOut();
  void RotateLeft();
  void RotateRight();

  /// Fills the view with a rectangle of layout space, or zooms in by a step on one without area. The
  /// rectangle moves with `page`, which is by default the page under its centre.
  void ZoomToRect(const BigRect& rect, std::optional<int32_t> page = {});

 private:
  /// Gives the page a cell, and puts the view's origin `margin` pixels above it and to its left.
  void ShowPage(int32_t page, int32_t margin);
  void ShowEndPage(int32_t page);
  void TurnSinglePage(int32_t step, int64_t top);
  void ScrollIntoView(int32_t page, ScrollPlacement placement, FunctionRef<BigRect(const PageFrame&)> target);
  /// Puts the view's origin at a point of layout space, relative to a page so that it stays there.
  void MoveViewTo(const PageFrame& frame, int32_t page, BigPoint origin);
  void Rotate(void (DocInfoManager::*turn)());

  /// Whether a page of the pair exists but has not had the reader's attention.
  bool IsNeglected(int32_t page);

  ViewUpdates& view_;
  DocInfoManager& pages_;
};

}  // namespace qv::pdf::viewer
