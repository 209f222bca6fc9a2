// The grid of a document's pages in layout space, and the view among them.
#pragma once

#include "pdf/viewer/doc_info_manager.h"
#include "pdf/viewer/grid_axis.h"
#include "pdf/viewer/layout_settings.h"
#include "pdf/viewer/page_frame.h"

namespace qv::pdf::viewer {

/// A point in the space of a page.
struct PagePoint {
  int32_t page;
  FixedPoint point;
};

/// Puts a document's pages on a grid in layout space, one to a cell, and the view among them. The grid is one
/// row or one column. It reads no page: it goes by what the `DocInfoManager` knows or estimates.
///
/// The queries answer for the last `Update`.
class PageLayout {
 public:
  PageLayout(AppContext& ctx, const DocInfoManager& pages, ViewSize view_size, const ScrollBars& scroll_bars);

  const LayoutSettings& Settings() const { return settings_; }

  /// The settings, to be changed. The layout is out of date from then on.
  LayoutSettings& Change() {
    Invalidate();
    return settings_;
  }
  void Invalidate() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }

  /// Chooses the zoom, sizes the cells and places the view. Raises `OutOfMemory`.
  void Update();

  LayoutMode Mode() const { return settings_.mode; }
  Fixed16_16 Zoom() const { return settings_.zoom; }
  int32_t PageCount() const { return pages_.PageCount(); }

  /// The pages that have cells, whether in view or not. A pair may reach one beyond the document.
  PageRange Grid() const { return {settings_.first_page, settings_.first_page + Columns() * Rows()}; }

  /// Whether the first cell fits the mode and the document.
  bool IsPositionValid() const;

  /// All of layout space, from (0, 0) on. It is no smaller than the view.
  BigRect ContentRect() const { return {0, 0, columns_.Extent(), rows_.Extent()}; }
  const BigRect& ViewRect() const { return view_; }

  /// The view's size less the scroll bars that may take room from it.
  ViewSize UsableViewSize() const;

  /// The page of which most is visible.
  int32_t CurrentPage() const { return current_page_; }

  /// The pages whose cells meet the view.
  PageRange VisiblePages() const { return visible_; }
  int32_t FirstVisiblePage() const { return visible_.IsEmpty() ? current_page_ : visible_.first; }
  bool IsPageFullyVisible(int32_t page) const { return view_.Contains(PageRect(page).rect); }

  // The following are for pages of the grid.

  BigRect CellRect(int32_t page) const;
  PageFrame PageRect(int32_t page) const;
  BigRect PageRectToLayout(int32_t page, const FixedRect& rect) const {
    return PageRect(page).ToLayout(rect);
  }

  /// The view in the page's space.
  FixedRect PageAnchor(int32_t page) const { return PageRect(page).ToPage(view_); }

  /// Raises `OperationFailed` for a rectangle that is more than 2^31 pixels away from the page.
  FixedRect ViewRectToPageSpace(const BigRect& rect, int32_t page) const;

  /// The page of the cell at a position, or the nearest one that the document has.
  PagePoint PageAtPoint(BigPoint position) const;

  /// A request that leaves the view where it is now, relative to `page`.
  ViewPositionRequest CaptureViewPosition(ViewPositionRequest::Kind kind, int32_t page) const;

 private:
  int32_t Columns() const { return IsTwoUp(Mode()) ? 2 : 1; }
  int32_t Rows() const { return Mode() == LayoutMode::Continuous ? PageCount() : 1; }
  int32_t ColumnOf(int32_t page) const { return (page - settings_.first_page) % Columns(); }
  int32_t RowOf(int32_t page) const { return (page - settings_.first_page) / Columns(); }
  int32_t PageOfCellAt(BigPoint position) const;

  // In points.
  FixedPoint LargestPageSize(PageRange pages) const;
  Fixed16_16 ColumnWidth(int32_t column) const;
  int64_t ContentWidth() const;
  int64_t ContentHeight() const;

  /// These size the cells and return the room that the scroll bars leave to the view.
  ViewSize LayoutPages();
  ViewSize LayoutReflow();

  ViewSize RoomBesideScrollBars() const;
  Fixed16_16 FittedZoom(ViewSize room) const;
  void PlaceView(ViewSize room);
  BigPoint ApplyViewPosition(ViewSize room) const;
  void FindVisiblePages();
  WideMatrix PageDeviceMatrix(const GeometryRecord& geometry) const;

  AppContext& ctx_;
  const DocInfoManager& pages_;
  LayoutSettings settings_;
  bool dirty_ = true;

  GridAxis columns_;
  GridAxis rows_;
  BigRect view_;
  PageRange visible_;
  int32_t current_page_ = 0;
};

}  // namespace qv::pdf::viewer
