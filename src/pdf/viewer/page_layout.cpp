/*
 * Sizes the rows and columns of the page grid, places the view on it and answers where pages lie.
 * An update runs in a fixed order: the zoom and the cells come first, then the view's position,
 * which is read from the spread cells, and last the visible pages, which depend on the view. The
 * queries compute page frames afresh from the two axes and the zoom, and do not check whether the
 * layout is out of date.
 */
#include "pdf/viewer/page_layout.h"

#include "pdf/viewer/big_coord.h"

namespace qv::pdf::viewer {
namespace {

using Kind = ViewPositionRequest::Kind;

/// The height of the reflow column, in views.
constexpr int64_t kReflowViews = 20;

/// What a fitted page gives up because its size in pixels is rounded up.
constexpr int32_t kRoundingSlack = 1;

/// The zoom at which `points` become `pixels`.
Fixed16_16 ZoomToFit(int64_t pixels, int64_t points) {
  // At least one point is assumed, which keeps the divisor from being 0. The result can be
  // negative when spacing takes more than the room; the clamp in `LayoutPages` deals with that.
  return Fixed16_16::FromDouble(static_cast<float>(pixels) /
                                static_cast<float>(std::max<int64_t>(points, 1)));
}

/// The pixels that a box covers under a device matrix, which may be more than 16.16 can count.
BigPoint DeviceSize(const FixedRect& box, const WideMatrix& device) {
  // Absolute values make this hold for turned pages: a box of 612 by 792 at zoom 2, turned by a
  // quarter, has a = d = 0 and covers 1584 by 1224 pixels.
  const Matrix m = device.Linear().Narrow();
  const BigCoord width = BigCoord(box.x1) - box.x0;
  const BigCoord height = BigCoord(box.y1) - box.y0;
  return {(width * Abs(m.a) + height * Abs(m.c)).Round(), (width * Abs(m.b) + height * Abs(m.d)).Round()};
}

ViewSize Less(ViewSize size, int32_t width, int32_t height) {
  return {std::max(size.width - width, 0), std::max(size.height - height, 0)};
}

}  // namespace

PageLayout::PageLayout(AppContext& ctx, const DocInfoManager& pages, ViewSize view_size,
                       const ScrollBars& scroll_bars)
    : ctx_(ctx),
      pages_(pages),
      settings_{.view_size = view_size, .scroll_bars = scroll_bars},
      columns_(ctx),
      rows_(ctx) {}

void PageLayout::Update() {
  PlaceView(Mode() == LayoutMode::Reflow ? LayoutReflow() : LayoutPages());
  FindVisiblePages();
  // Reached only when all went well, so a layout that ran out of memory stays out of date.
  dirty_ = false;
}

bool PageLayout::IsPositionValid() const {
  // A pair may start at -1, which leaves its left cell empty and puts page 0 on the right.
  return settings_.first_page >= (IsTwoUp(Mode()) ? -1 : 0) && settings_.first_page < PageCount();
}

ViewSize PageLayout::UsableViewSize() const {
  const auto taken = [](const ScrollBar& bar) {
    return bar.policy == ScrollBar::Policy::Outside ? 0 : bar.thickness;
  };
  return Less(settings_.view_size, taken(settings_.scroll_bars.vertical),
              taken(settings_.scroll_bars.horizontal));
}

ViewSize PageLayout::RoomBesideScrollBars() const {
  // A bar counts from the start only if the smallest of pages would need it, as the zoom is chosen but once.
  const auto taken = [](const ScrollBar& bar, int32_t view_extent, int64_t cells) {
    const bool shown =
        bar.policy == ScrollBar::Policy::Always || view_extent < cells + GridAxis::Spacing(cells);
    return shown ? bar.thickness : 0;
  };
  const ViewSize size = settings_.view_size;
  return Less(size, taken(settings_.scroll_bars.vertical, size.width, Columns()),
              taken(settings_.scroll_bars.horizontal, size.height, Rows()));
}

FixedPoint PageLayout::LargestPageSize(PageRange pages) const {
  FixedPoint largest;
  pages_.ForEachPageRange(pages, [&](const GeometryRecord& geometry, PageRange) {
    const FixedRect box = pages_.DisplayedBox(geometry);
    // Width and height are maximised apart and may come from different pages: 612 by 792 and 792
    // by 612 give 792 by 792.
    largest = {std::max(largest.x, box.Width()), std::max(largest.y, box.Height())};
  });
  return largest;
}

Fixed16_16 PageLayout::ColumnWidth(int32_t column) const {
  const int32_t top_page = settings_.first_page + column;
  // A run of successive pages is a whole column only because a grid of two columns has a single
  // row.
  return LargestPageSize({top_page, top_page + Rows()}).x;
}

int64_t PageLayout::ContentWidth() const {
  BigCoord width;
  for (int32_t column = 0; column < Columns(); ++column) width = width + ColumnWidth(column);
  return width.Round();
}

int64_t PageLayout::ContentHeight() const {
  // In continuous mode the page to fit is the one that was current after the last update, since
  // the new one is found only once the view is placed.
  const PageRange row =
      Mode() == LayoutMode::Continuous ? PageRange{current_page_, current_page_ + 1} : Grid();
  return BigCoord(LargestPageSize(row).y).Round();
}

Fixed16_16 PageLayout::FittedZoom(ViewSize room) const {
  const auto fit_width = [&] {
    // Each column gives up its own pixel, because `LayoutPages` rounds every column up separately.
    return ZoomToFit(room.width - GridAxis::Spacing(Columns()) - Columns() * kRoundingSlack, ContentWidth());
  };
  const auto fit_height = [&](int32_t slack) {
    return ZoomToFit(room.height - GridAxis::Spacing(1) - slack, ContentHeight());
  };
  switch (settings_.zoom_mode) {
    case ZoomMode::FitWidth: return fit_width();
    case ZoomMode::FitHeight: return fit_height(0);
    case ZoomMode::FitPage: return std::min(fit_width(), fit_height(kRoundingSlack));
    case ZoomMode::Explicit: break;
  }
  return Zoom();
}

ViewSize PageLayout::LayoutPages() {
  const ViewSize room = RoomBesideScrollBars();
  const Fixed16_16 zoom = std::clamp(FittedZoom(room), kMinZoom, kMaxZoom);
  // Rounds up so that a cell is never smaller than its page: 612.5 points at zoom 1.5 are 918.75
  // pixels and get 919.
  const auto zoomed = [&](Fixed16_16 points) { return (BigCoord(points) * zoom).Ceiling(); };

  GridAxis columns(ctx_);
  GridAxis rows(ctx_);
  for (int32_t column = 0; column < Columns(); ++column) columns.Append(1, zoomed(ColumnWidth(column)));
  if (Rows() == 1) {
    rows.Append(1, zoomed(LargestPageSize(Grid()).y));
  } else {
    pages_.ForEachPageRange(Grid(), [&](const GeometryRecord& geometry, PageRange run) {
      // A run of pages with one geometry is appended in one step, however long it is.
      rows.Append(run.end - run.first, zoomed(pages_.DisplayedBox(geometry).Height()));
    });
  }
  // The members change only after both axes are built, so running out of memory before this keeps
  // the old zoom and grid together.
  settings_.zoom = zoom;
  columns_ = std::move(columns);
  rows_ = std::move(rows);
  return room;
}

ViewSize PageLayout::LayoutReflow() {
  // The vertical bar's room is taken whatever its policy, as the column is many views tall.
  const ViewSize room = Less(settings_.view_size, settings_.scroll_bars.vertical.thickness, 0);
  GridAxis column(ctx_);
  GridAxis row(ctx_);
  column.Append(1, room.width - GridAxis::Spacing(1));
  row.Append(1, kReflowViews * room.height - GridAxis::Spacing(1));
  columns_ = std::move(column);
  rows_ = std::move(row);
  return room;
}

void PageLayout::PlaceView(ViewSize room) {
  // Spreading must come before the position is applied, which reads the cells' edges, and before
  // the clamps, whose upper limits would be negative if the content were smaller than the room.
  columns_.SpreadOver(room.width);
  rows_.SpreadOver(room.height);
  const BigPoint wanted = ApplyViewPosition(room);
  // Keeps the view inside the content: with 5,000 pixels of content and a room of 800, a wanted
  // 4,600 becomes 4,200.
  view_ = BigRect{0, 0, room.width, room.height}.Offset(
      {std::clamp<int64_t>(wanted.x, 0, columns_.Extent() - room.width),
       std::clamp<int64_t>(wanted.y, 0, rows_.Extent() - room.height)});
}

BigPoint PageLayout::ApplyViewPosition(ViewSize room) const {
  const ViewPositionRequest& request = settings_.position;
  // Returns before any page is looked up, so an absolute request may name a page outside the grid.
  if (request.kind == Kind::Absolute) return request.offset;
  const PageFrame frame = PageRect(request.page);
  if (request.kind == Kind::PageRelative) return frame.rect.Origin() + request.offset;

  const BigRect anchor =
      BigRect::Nearest(WideTransformRectBounds(request.anchor, frame.matrix)).Offset(frame.rect.Origin());
  if (request.kind == Kind::TopLeftAnchor) return anchor.Origin();
  // The result may lie outside the content: an anchor from 100 to 300 in a room of 800 gives -200,
  // which `PlaceView` then moves to 0.
  return anchor.OriginToCenter({room.width, room.height}) + request.offset;
}

ViewPositionRequest PageLayout::CaptureViewPosition(Kind kind, int32_t page) const {
  if (kind == Kind::Absolute) return {kind, view_.Origin(), page};
  if (kind == Kind::PageRelative) return {kind, view_.Origin() - PageRect(page).rect.Origin(), page};
  // An anchor is kept in the page's space and so outlasts a change of zoom, unlike the pixel
  // offsets above.
  return {kind, {}, page, PageAnchor(page)};
}

void PageLayout::FindVisiblePages() {
  current_page_ = std::max(settings_.first_page, 0);
  visible_ = {};
  if (view_.IsEmpty()) return;

  visible_ = {std::max(PageOfCellAt(view_.Origin()), 0),
              std::min(PageOfCellAt(view_.FarCorner() - BigPoint{1, 1}) + 1, PageCount())};
  // Starting below 0 lets a page be current even if only its margin is in view. On a tie the
  // earlier page wins.
  int64_t largest_area = -1;
  for (int32_t page = visible_.first; page < visible_.end; ++page) {
    const BigRect shown = PageRect(page).rect.Intersect(view_);
    if (const int64_t area = shown.Width() * shown.Height(); area > largest_area) {
      largest_area = area;
      current_page_ = page;
    }
  }
}

int32_t PageLayout::PageOfCellAt(BigPoint position) const {
  // Not limited to the document: with a first page of -1 the first cell gives -1, so callers
  // clamp.
  return settings_.first_page + rows_.CellAt(position.y) * Columns() + columns_.CellAt(position.x);
}

BigRect PageLayout::CellRect(int32_t page) const {
  const int32_t column = ColumnOf(page);
  const int32_t row = RowOf(page);
  return {columns_.Edge(column), rows_.Edge(row), columns_.Edge(column + 1), rows_.Edge(row + 1)};
}

WideMatrix PageLayout::PageDeviceMatrix(const GeometryRecord& geometry) const {
  const WideFixed zoom = WideFixed::From(Zoom());
  // The negative `d` turns the page's upward y into the downward y of pixels.
  WideMatrix to_pixels = {.a = zoom, .d = -zoom};
  if (Mode() == LayoutMode::Reflow) return to_pixels;
  const FixedRect box = pages_.DisplayedBox(geometry);
  to_pixels.e = -(WideFixed::From(box.x0) * zoom);
  // Brings the top of the turned page to pixel 0: with y1 = 792 and zoom 2, `f` is 1584, and 792 *
  // -2 + 1584 = 0.
  to_pixels.f = WideFixed::From(box.y1) * zoom;
  return WideMatrixConcat(WideMatrix::From(pages_.Orientation(geometry)), to_pixels);
}

PageFrame PageLayout::PageRect(int32_t page) const {
  const GeometryRecord geometry = pages_.PeekPageInfo(page);
  const WideMatrix matrix = PageDeviceMatrix(geometry);
  BigRect cell = CellRect(page);
  if (Mode() == LayoutMode::Reflow) return {matrix, cell.Inset(GridAxis::kMargin, GridAxis::kMargin)};

  const int32_t column = ColumnOf(page);
  const int32_t row = RowOf(page);
  // Outermost cells include the border, which must go before centring or the page would sit off to
  // one side. A lone column loses it on both sides.
  if (column == 0) cell.x0 += GridAxis::kBorder;
  if (row == 0) cell.y0 += GridAxis::kBorder;
  if (column == Columns() - 1) cell.x1 -= GridAxis::kBorder;
  if (row == Rows() - 1) cell.y1 -= GridAxis::kBorder;

  const BigPoint size = DeviceSize(geometry.box, matrix);
  BigPoint origin = cell.OriginToCenter(size);
  if (IsTwoUp(Mode())) {
    // A pair is not centred across its cells: both pages move to the shared edge, half the gap
    // from it, whatever their widths. Their heights stay centred.
    origin.x = column == 0 ? cell.x1 - size.x - GridAxis::kGap / 2 : cell.x0 + GridAxis::kGap / 2;
  }
  return {matrix, BigRect::FromCorners(origin, origin + size)};
}

FixedRect PageLayout::ViewRectToPageSpace(const BigRect& rect, int32_t page) const {
  const PageFrame frame = PageRect(page);
  const BigRect local = rect.Offset(-frame.rect.Origin());
  // Called only for the error that it raises; without it, far coordinates would saturate unnoticed
  // in `ToPage`.
  for (const int64_t coordinate : {local.x0, local.y0, local.x1, local.y1}) ToInt32OrThrow(ctx_, coordinate);
  // Takes `rect` rather than `local`, since `ToPage` subtracts the page's origin itself.
  return frame.ToPage(rect);
}

PagePoint PageLayout::PageAtPoint(BigPoint position) const {
  // An empty cell of a pair yields its neighbour, and the point is then measured from that page
  // and lies outside it.
  const int32_t page = std::clamp(PageOfCellAt(position), 0, PageCount() - 1);
  return {page, PageRect(page).ToPage(position)};
}

}  // namespace qv::pdf::viewer
