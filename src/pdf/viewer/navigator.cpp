/*
 * Turns commands to page, scroll, zoom and rotate into changes of the layout settings. An
 * operation typically brings the layout up to date, works out a position request from it, and
 * hands that to ChangeLayout; operations of several steps wrap them in one Update. Requests are
 * mostly tied to a page rather than to absolute coordinates, so they hold while other pages change
 * size. Positions to be kept are captured before the settings change, because afterwards the old
 * layout can no longer be asked.
 */
#include "pdf/viewer/navigator.h"

#include "pdf/viewer/link_record.h"

namespace qv::pdf::viewer {
namespace {

using Kind = ViewPositionRequest::Kind;

// How much is left in view above and beside a page that is gone to.
constexpr int32_t kPageMargin = GridAxis::kMargin;
// For showing a page as a whole: FitPage, and the first and last page of a two-up layout.
constexpr int32_t kWholePageMargin = 6;
// Half the gap between cells, for stepping through pairs.
constexpr int32_t kPairMargin = GridAxis::kGap / 2;
constexpr int32_t kLinkMargin = 2;

// A step of the zoom is a factor of 1.25: a tenth of the view cut from each side, or an eighth added.
constexpr Fixed16_16 kZoomStep = 1.25_fx;
// Cutting a tenth from each side turns a width of 1000 into 800, and 1000 / 800 is 1.25.
constexpr int64_t kZoomInShare = 10;
// Adding an eighth to each side turns a width of 800 into 1000, which divides the zoom by 1.25.
constexpr int64_t kZoomOutShare = 8;

/// The view's place when a page of the grid is gone to.
ViewPositionRequest TopOfPage(int32_t page) { return {Kind::PageRelative, {-kPageMargin, -kPageMargin}, page}; }

/// The first page of the grid that has a cell for `page`.
int32_t FirstPageOfGrid(LayoutMode mode, int32_t page) {
  switch (mode) {
    // Integer division drops the odd page to its partner: 4 and 5 both give 4.
    case LayoutMode::TwoUp: return page / 2 * 2;
    // Pairs start at odd indices here: 1 and 2 give 1, 3 and 4 give 3. The cover, page 0, gives
    // -1, so that it falls in the right cell.
    case LayoutMode::TwoUpWithCover: return (page + 1) / 2 * 2 - 1;
    case LayoutMode::Continuous: return 0;
    case LayoutMode::SinglePage:
    case LayoutMode::Reflow: break;
  }
  return page;
}

bool ShowsOnePage(LayoutMode mode) { return mode == LayoutMode::SinglePage || mode == LayoutMode::Reflow; }

/// The origin at which a view of `size` shows the target as asked.
BigPoint PlaceTarget(const BigRect& target, ScrollPlacement placement, BigPoint size,
                     const BigRect& old_view) {
  const BigPoint at_start = target.Origin();
  // The origin at which the target's far corner meets that of the view.
  const BigPoint at_end = target.FarCorner() - size;
  switch (placement) {
    case ScrollPlacement::TopLeft: return at_start;
    case ScrollPlacement::TopRight: return {at_end.x, at_start.y};
    case ScrollPlacement::BottomLeft: return {at_start.x, at_end.y};
    case ScrollPlacement::BottomRight: return at_end;
    case ScrollPlacement::Center: return target.OriginToCenter(size);
    case ScrollPlacement::Nearest:
    case ScrollPlacement::OnItsPage: break;
  }
  // Each axis moves only if it must. With an old view of 0 to 100, a target of 150 to 170 gives an
  // origin of 70, its far edge just in view. One of 150 to 400 would give 300, but the minimum
  // pulls that back to 150 so that its start shows. A target before the view also ends up at its
  // own start.
  return {std::min(target.x1 > old_view.x1 ? at_end.x : old_view.x0, at_start.x),
          std::min(target.y1 > old_view.y1 ? at_end.y : old_view.y0, at_start.y)};
}

Fixed16_16 ZoomToFill(const PageLayout& layout, const BigRect& rect) {
  // A rectangle without area would divide by zero below, so it means one step in.
  if (rect.Width() == 0 || rect.Height() == 0) return layout.Zoom() * kZoomStep;
  const ViewSize room = layout.UsableViewSize();
  const int64_t zoom = layout.Zoom().raw;
  // The tighter direction decides. At zoom 1, a rectangle of 200 by 300 in a room of 800 by 600
  // allows 4 across and 2 down, so the result is 2. The rectangle must be normalized, and the
  // limits of the zoom are left to SetZoom.
  return Fixed16_16::FromRaw(
      Saturate32(std::min(room.width * zoom / rect.Width(), room.height * zoom / rect.Height())));
}

}  // namespace

void Navigator::SetPageLayout(LayoutMode mode) {
  if (mode == view_.Layout().Mode()) return;
  const PageLayout& layout = view_.UpdateLayout();
  const ViewPositionRequest position = layout.CaptureViewPosition(Kind::PageRelative, layout.CurrentPage());
  view_.ChangeLayout([&](LayoutSettings& settings) {
    settings.mode = mode;
    settings.first_page = FirstPageOfGrid(mode, position.page);
    settings.position = position;
    // A fitting mode is not carried into Reflow; it becomes an explicit zoom of 1, while a zoom
    // already explicit is kept.
    if (mode == LayoutMode::Reflow && settings.zoom_mode != ZoomMode::Explicit) {
      settings.zoom_mode = ZoomMode::Explicit;
      settings.zoom = 1_fx;
    }
  });
}

void Navigator::ShowPage(int32_t page, int32_t margin) {
  view_.ChangeLayout([&](LayoutSettings& settings) {
    // The grid has to start where this page gets a cell, or the page-relative position would name
    // a page that is not laid out.
    settings.first_page = FirstPageOfGrid(settings.mode, page);
    settings.position = {Kind::PageRelative, {-margin, -margin}, page};
  });
}

void Navigator::ShowEndPage(int32_t page) {
  ShowPage(page, IsTwoUp(view_.Layout().Mode()) ? kWholePageMargin : kPageMargin);
}

void Navigator::FirstPage() {
  if (view_.Layout().Mode() == LayoutMode::Continuous) return ScrollTo({});
  ShowEndPage(0);
}

void Navigator::LastPage() { ShowEndPage(view_.Layout().PageCount() - 1); }

void Navigator::GoToPage(int32_t page) {
  const PageLayout& layout = view_.UpdateLayout();
  if (page >= 0 && page < layout.PageCount() && page != layout.CurrentPage()) ShowPage(page, kPageMargin);
}

void Navigator::GoToPageIfOutsideGrid(int32_t page) {
  if (!view_.Layout().Grid().Contains(page)) GoToPage(page);
}

void Navigator::TurnSinglePage(int32_t step, int64_t top) {
  const PageLayout& layout = view_.UpdateLayout();
  ViewPositionRequest position = layout.CaptureViewPosition(Kind::PageRelative, layout.Grid().first);
  // Clamping makes a turn past either end stay on the same page, but the view still goes to the
  // given top. The sideways offset is carried over, so a reader zoomed in on one column stays in
  // it.
  position.page = std::clamp(position.page + step, 0, layout.PageCount() - 1);
  position.offset.y = top;
  view_.ChangeLayout([&](LayoutSettings& settings) {
    settings.first_page = position.page;
    settings.position = position;
  });
}

// An index that has no page, such as the -1 beside a lone cover, never counts as neglected, so
// callers may pass the ends of the grid unchecked.
bool Navigator::IsNeglected(int32_t page) {
  const PageLayout& layout = view_.UpdateLayout();
  return page >= 0 && page < layout.PageCount() && page != layout.CurrentPage() &&
         !layout.IsPageFullyVisible(page);
}

void Navigator::NextPage() {
  const PageLayout& layout = view_.UpdateLayout();
  if (ShowsOnePage(layout.Mode())) return TurnSinglePage(1, -kPageMargin);
  if (layout.Mode() == LayoutMode::Continuous) {
    return ShowPage(std::min(layout.CurrentPage() + 1, layout.PageCount() - 1), kPageMargin);
  }
  const int32_t right = layout.Grid().end - 1;
  // With pages 4 and 5 side by side, the step goes to 5 while that is neither current nor whole in
  // view, and otherwise to 6. If the right page is not neglected, CanGoNext holds only when the
  // grid ends before the last page, so right + 1 exists.
  if (CanGoNext()) ShowPage(IsNeglected(right) ? right : right + 1, kPairMargin);
}

void Navigator::PreviousPage() {
  const PageLayout& layout = view_.UpdateLayout();
  if (ShowsOnePage(layout.Mode())) return TurnSinglePage(-1, 0);
  if (layout.Mode() == LayoutMode::Continuous) {
    return ShowPage(std::max(layout.CurrentPage() - 1, 0), kPageMargin);
  }
  const int32_t left = layout.Grid().first;
  // The mirror of NextPage: the left page if it is neglected, else the right page of the pair
  // before. CanGoPrevious then guarantees that the grid starts above 0, so left - 1 is not
  // negative.
  if (CanGoPrevious()) ShowPage(IsNeglected(left) ? left : left - 1, kPairMargin);
}

bool Navigator::CanGoPrevious() {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.Mode() == LayoutMode::Continuous) return layout.CurrentPage() > 0;
  return layout.Grid().first > 0 || IsNeglected(layout.Grid().first);
}

bool Navigator::CanGoNext() {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.Mode() == LayoutMode::Continuous) return layout.CurrentPage() < layout.PageCount() - 1;
  return CanGoLast() || IsNeglected(layout.Grid().end - 1);
}

bool Navigator::CanGoLast() {
  const PageLayout& layout = view_.Layout();
  // True throughout a continuous layout, even on the last page, since that page's top may still be
  // out of reach of the current position. CanGoNext therefore treats that mode separately.
  return layout.Mode() == LayoutMode::Continuous || layout.Grid().end < layout.PageCount();
}

void Navigator::ScrollTo(BigPoint origin) {
  view_.ChangeLayout([&](LayoutSettings& settings) { settings.position = {Kind::Absolute, origin}; });
}

void Navigator::ScrollBy(BigPoint distance) {
  const PageLayout& layout = view_.UpdateLayout();
  // The room left towards each edge. With the view at 900 to 1500 and the content at 0 to 1600, a
  // distance is held between -900 and 100, so a request for 300 moves by 100.
  const BigPoint least = layout.ContentRect().Origin() - layout.ViewRect().Origin();
  const BigPoint most = layout.ContentRect().FarCorner() - layout.ViewRect().FarCorner();
  ViewPositionRequest position = layout.CaptureViewPosition(Kind::PageRelative, layout.CurrentPage());
  position.offset.x += std::clamp(distance.x, least.x, most.x);
  position.offset.y += std::clamp(distance.y, least.y, most.y);
  view_.ChangeLayout([&](LayoutSettings& settings) { settings.position = position; });
}

void Navigator::ScrollLeft(int64_t distance) {
  const PageLayout& layout = view_.UpdateLayout();
  // At the edge no request is made, so the position in force stays as it was.
  if (layout.ViewRect().x0 > layout.ContentRect().x0) ScrollBy(-BigPoint{distance, 0});
}

void Navigator::ScrollRight(int64_t distance) {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.ViewRect().x1 < layout.ContentRect().x1) ScrollBy({distance, 0});
}

void Navigator::ScrollUp(int64_t distance) {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.ViewRect().y0 > layout.ContentRect().y0) return ScrollBy(-BigPoint{0, distance});
  // A continuous layout already holds the neighbouring pages in its content, so its edge is the
  // end of the document.
  if (layout.Mode() == LayoutMode::Continuous || !CanGoPrevious()) return;
  view_.Update([&] {
    PreviousPage();
    // The page may not have been read yet. Asking for too much keeps the view at its foot whatever its size.
    ScrollTo({view_.UpdateLayout().ViewRect().x0, INT64_MAX});
  });
}

void Navigator::ScrollDown(int64_t distance) {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.ViewRect().y1 < layout.ContentRect().y1) return ScrollBy({0, distance});
  if (layout.Mode() == LayoutMode::Continuous || !CanGoNext()) return;
  view_.Update([&] {
    NextPage();
    // Read after the page change, so the sideways position is that of the new page; only the
    // height is reset to the top.
    ScrollTo({view_.UpdateLayout().ViewRect().x0, 0});
  });
}

void Navigator::ScrollIntoView(int32_t page, ScrollPlacement placement,
                               FunctionRef<BigRect(const PageFrame&)> target) {
  // The target is a function because its place in layout space can change with each new layout; it
  // is asked again for the second placement. The old view and the current page are noted before
  // the page change, which would alter both.
  view_.Update([&] {
    const PageLayout& before = view_.UpdateLayout();
    const BigRect old_view = before.ViewRect();
    const bool on_current_page = before.CurrentPage() == page;
    GoToPageIfOutsideGrid(page);
    const PageLayout& layout = view_.UpdateLayout();
    const PageFrame frame = layout.PageRect(page);
    MoveViewTo(frame, page, PlaceTarget(target(frame), placement, layout.ViewRect().Size(), old_view));
    if (placement != ScrollPlacement::OnItsPage) return;

    // Which page is current is known once the view has been placed, and the zoom may follow the current page.
    const PageLayout& placed = view_.UpdateLayout();
    const PageFrame placed_frame = placed.PageRect(page);
    const BigRect placed_target = target(placed_frame);
    // The nearest placement stands only if the page was current beforehand, still is, and shows
    // the target whole.
    if (on_current_page && placed.CurrentPage() == page && placed.ViewRect().Contains(placed_target)) return;
    const BigPoint size = placed.ViewRect().Size();
    BigPoint origin = PlaceTarget(placed_target, ScrollPlacement::Nearest, size, placed.ViewRect());
    const int64_t page_top = placed_frame.rect.y0 - kPageMargin;
    // With the page's top at 1000, margin included, and a view 600 high, a target that ends at
    // 1500 fits and the view starts at 1000. One that ends at 1700 does not, and is centred
    // instead.
    origin.y = placed_target.y1 <= page_top + size.y ? page_top : placed_target.OriginToCenter(size).y;
    MoveViewTo(placed_frame, page, origin);
  });
}

void Navigator::MoveViewTo(const PageFrame& frame, int32_t page, BigPoint origin) {
  view_.ChangeLayout([&](LayoutSettings& settings) {
    // The frame must come from the same layout as the origin, since only their difference is
    // stored. The first page of the grid is left alone, so the page needs a cell already.
    settings.position = {Kind::PageRelative, origin - frame.rect.Origin(), page};
  });
}

void Navigator::ScrollRectIntoView(int32_t page, const FixedRect& rect, ScrollPlacement placement,
                                   int32_t margin) {
  // Negative insets grow the rectangle. This happens after the conversion to layout space, so the
  // margin does not scale with the zoom.
  ScrollIntoView(page, placement,
                 [&](const PageFrame& frame) { return frame.ToLayout(rect).Inset(-margin, -margin); });
}

void Navigator::ScrollToPagePoint(int32_t page, FixedPoint point, ScrollPlacement placement) {
  ScrollIntoView(page, placement, [&](const PageFrame& frame) {
    const BigPoint position = frame.ToLayout(point);
    return BigRect::FromCorners(position, position);
  });
}

void Navigator::FitPage(int32_t page) {
  view_.Update([&] {
    // In a continuous layout the zoom fits the current page, which this one must become first.
    ShowPage(page, kWholePageMargin);
    // Lays out the move by itself, so that the page can become current before the zoom mode
    // changes.
    view_.UpdateLayout();
    view_.ChangeLayout([](LayoutSettings& settings) { settings.zoom_mode = ZoomMode::FitPage; });
  });
}

void Navigator::SetZoom(ZoomMode mode, Fixed16_16 zoom) {
  const PageLayout& layout = view_.UpdateLayout();
  // A fitting mode ignores the argument and takes the present zoom, so asking again for the mode
  // in force changes nothing. An explicit 12 is held to 10.
  zoom = mode == ZoomMode::Explicit ? std::clamp(zoom, kMinZoom, kMaxZoom) : layout.Zoom();
  if (mode == layout.Settings().zoom_mode && zoom == layout.Zoom()) return;
  // A page that was in view whole has no place of the reader's to keep.
  const int32_t page = layout.CurrentPage();
  const bool from_top = mode == ZoomMode::FitWidth && layout.IsPageFullyVisible(page);
  const ViewPositionRequest position =
      from_top ? TopOfPage(page) : layout.CaptureViewPosition(Kind::CenterAnchor, page);
  view_.ChangeLayout([&](LayoutSettings& settings) {
    settings.zoom_mode = mode;
    settings.zoom = zoom;
    settings.position = position;
  });
}

void Navigator::ZoomToRect(const BigRect& rect, std::optional<int32_t> page) {
  const PageLayout& layout = view_.UpdateLayout();
  const int32_t anchor_page = page ? *page : layout.PageAtPoint(rect.Center()).page;
  // The centre is stored in page space before the zoom changes, because its layout coordinates
  // mean another spot afterwards.
  const FixedRect anchor =
      layout.ViewRectToPageSpace(BigRect::FromCorners(rect.Center(), rect.Center()), anchor_page);
  view_.Update([&] {
    // SetZoom asks for the old centre to be kept, so the position below must be set after it. That
    // position applies even when SetZoom returns early because the zoom is unchanged.
    SetZoom(ZoomMode::Explicit, ZoomToFill(layout, rect.Normalize()));
    view_.ChangeLayout([&](LayoutSettings& settings) {
      settings.position = {Kind::CenterAnchor, {}, anchor_page, anchor};
    });
  });
}

void Navigator::ZoomIn(const LinkRecord* focus) {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.Zoom() >= kMaxZoom) return;
  // Copied, because the layout it comes from changes during the update.
  const BigRect view = layout.ViewRect();
  view_.Update([&] {
    ZoomToRect(view.Inset(view.Width() / kZoomInShare, view.Height() / kZoomInShare));
    // Zooming about the centre can push the link out of view, so it is brought back by the least
    // scrolling.
    if (focus) ScrollRectIntoView(focus->page, focus->rect, ScrollPlacement::Nearest, kLinkMargin);
  });
}

void Navigator::ZoomOut() {
  const PageLayout& layout = view_.UpdateLayout();
  if (layout.Zoom() <= kMinZoom) return;
  const BigRect view = layout.ViewRect();
  ZoomToRect(view.Inset(-view.Width() / kZoomOutShare, -view.Height() / kZoomOutShare));
}

void Navigator::RotateLeft() { Rotate(&DocInfoManager::RotateLeft); }

void Navigator::RotateRight() { Rotate(&DocInfoManager::RotateRight); }

void Navigator::Rotate(void (DocInfoManager::*turn)()) {
  const PageLayout& layout = view_.UpdateLayout();
  // A page fitted to the width is read from its top down, and a turn puts another edge at the top.
  const int32_t page = layout.CurrentPage();
  const ViewPositionRequest position = layout.Settings().zoom_mode == ZoomMode::FitWidth
                                           ? TopOfPage(page)
                                           : layout.CaptureViewPosition(Kind::CenterAnchor, page);
  // The position was captured before the turn, and both take effect in one change of the layout.
  view_.ChangeLayout([&](LayoutSettings& settings) {
    settings.position = position;
    (pages_.*turn)();
  });
}

}  // namespace qv::pdf::viewer
