/*
 * Checks where pages lie on the canvas and how zooming, turning, scrolling and resizing move the
 * view across it. Tests set the view's size with `Show`, act through `Go()` or `View()`, and read
 * the result from `Layout()` in canvas pixels or from `InWindow`, which gives a page point's place
 * in the window. Many expected numbers follow from a margin of 7 pixels at the canvas's edge and a
 * gap of 8 between pages. Pages that were not read yet have estimated sizes, so several tests
 * settle the view before they measure.
 */
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

using Layouts = ViewerTest;

TEST_F(Layouts, FitThePageIntoTheView) {
  AddPages(1);
  Show({240, 268});
  // The height decides, as 253 / 792 is less than 225 / 612. The page is then 195 pixels wide, and
  // half of the 45 left over puts its edge at 22.
  EXPECT_NEAR(Layout().Zoom().ToDouble(), (268 - 15) / 792.0, 2e-5);
  EXPECT_EQ(Layout().PageRect(0).rect, (BigRect{22, 7, 217, 260}));
  EXPECT_EQ(Layout().ContentRect(), Layout().ViewRect());

  Go().SetZoom(ZoomMode::FitWidth);
  EXPECT_NEAR(Layout().Zoom().ToDouble(), (240 - 15) / 612.0, 2e-5);
  Go().SetZoom(ZoomMode::FitHeight);
  EXPECT_NEAR(Layout().Zoom().ToDouble(), (268 - 14) / 792.0, 2e-5);
  View().SetViewSize({0, 0});
  // A view without any area still gets a positive zoom: 5242 / 65536 is just under 0.08.
  EXPECT_EQ(Layout().Zoom().raw, 5242);
}

TEST_F(Layouts, ScrollBarsTakeRoomByTheirPolicy) {
  AddPages(1);
  Show();
  const PageViewContext view(ctx, host.Document(), host, {240, 320},
                             {{ScrollBar::Policy::AsNeeded, 20}, {ScrollBar::Policy::Always, 10}});
  // The bar that is always there takes 10 from the width at once. The other one is not showing, so
  // the view keeps its height of 320, but the usable size already sets its 20 aside.
  EXPECT_EQ(view.Layout().ViewRect().Size(), (BigPoint{230, 320}));
  EXPECT_EQ(view.Layout().UsableViewSize(), (ViewSize{230, 300}));
}

TEST_F(Layouts, SurviveEmptyAndEnormousPages) {
  // The crop box lies wholly outside the media box, so the two have no area in common.
  pdf.AddPage("0 0 9 9 re f", "", "/MediaBox [0 0 9 9] /CropBox [20 20 30 30]");
  pdf.AddPage("0 0 32767 32767 re f", "", "/MediaBox [-32767 -32767 32767 32767]");
  Show();
  EXPECT_EQ(Layout().Zoom(), kMaxZoom);
  Settled();
  Go().NextPage();
  Go().SetZoom(ZoomMode::Explicit, kMaxZoom);
  // The last position is the largest 64-bit number, so adding anything to it would overflow unless
  // it is brought into range first.
  for (const int64_t position : {int64_t{0}, int64_t{100'000}, INT64_MAX}) {
    Go().ScrollTo({position, position});
    Settled();
    Go().ZoomOut();
    Go().RotateLeft();
  }
  EXPECT_EQ(Layout().CurrentPage(), 1);
}

TEST_F(Layouts, PairsMeetInTheMiddle) {
  AddPages(5, 100, 100);
  Show({300, 114});
  Go().SetZoom(ZoomMode::Explicit, 1_fx);
  Go().SetPageLayout(LayoutMode::TwoUp);
  // The pair with its gap is 208 pixels wide, which leaves 46 on either side of a view of 300.
  EXPECT_EQ(Layout().PageRect(0).rect, (BigRect{46, 7, 146, 107}));
  EXPECT_EQ(Layout().PageRect(1).rect, (BigRect{154, 7, 254, 107}));
  EXPECT_EQ(Layout().CurrentPage(), 0);
  Go().LastPage();
  EXPECT_EQ(Layout().Grid().first, 4);

  Go().SetPageLayout(LayoutMode::TwoUpWithCover);
  // With a cover the rows are 0, 1 and 2, 3 and 4, so the last row starts at page 3, not 4.
  EXPECT_EQ(Layout().Grid().first, 3);
  Go().FirstPage();
  EXPECT_TRUE(Layout().IsPositionValid());
  // The cover stands in the right column. The left one shows the background, and a point there
  // still resolves to page 0.
  EXPECT_EQ(Settled().At({100, 50}), kGrey);
  EXPECT_EQ(Settled().At({200, 50}), kWhite);
  EXPECT_EQ(Layout().PageAtPoint({0, 0}).page, 0);
}

TEST_F(Layouts, TheReflowColumnIsTwentyViewsLong) {
  AddPages(2);
  Show();
  Go().SetPageLayout(LayoutMode::Reflow);
  Settled();
  EXPECT_EQ(Layout().Zoom(), 1_fx);
  // The numbers are those of a view of 240 by 320: 20 × 320 = 6400, less a margin of 7 at both
  // ends.
  EXPECT_EQ(Layout().PageRect(0).rect, (BigRect{7, 7, 233, 6393}));
}

TEST_F(Layouts, ALargePageAfterUnreadOnesGetsACellOfItsOwnSize) {
  AddPages(5, 100, 100);
  AddPages(1, 400, 500);
  AddPages(4, 100, 100);
  Show({114, 114});
  Go().SetZoom(ZoomMode::Explicit, 1_fx);
  Go().SetPageLayout(LayoutMode::Continuous);
  Go().GoToPage(5);
  Settled();
  EXPECT_TRUE(host.Document().PageInfos().PeekPageInfo(2).estimated);
  // Five pages of 100 with their gaps end at 7 + 5 × 108 = 547. Page 5 has its real size there,
  // although page 2 is still an estimate.
  EXPECT_EQ(Layout().PageRect(5).rect, (BigRect{7, 547, 407, 1047}));
  EXPECT_TRUE(Layout().CellRect(5).Contains(Layout().PageRect(5).rect));
  EXPECT_EQ(InWindow(5, 0_fx, 500_fx), (BigPoint{7, 7}));
}

TEST_F(Layouts, ReachBeyond32BitsWithoutReadingPages) {
  AddPages(1);
  pdf.Set(PdfBuilder::kPages, "<< /Type /Pages /Count 1000000 /Kids [3 0 R] >>");
  pdf.AddFreeEntries(1'000'000);
  Show();
  Go().SetZoom(ZoomMode::Explicit, 10_fx);
  Go().SetPageLayout(LayoutMode::Continuous);
  Go().GoToPage(900'000);
  // A row is 792 × 10 + 8 = 7928 pixels high, so this page starts at 7,135,200,000, past what 32
  // bits hold.
  EXPECT_EQ(Layout().ViewRect().y0, int64_t{900'000} * 7928);
  // Less the margin of 7, the point is 100 pixels right of and 20 below the page's corner. At a
  // zoom of 10 that is 10 points across and 2 down from 792.
  EXPECT_EQ(Layout().PageAtPoint(Layout().ViewRect().Origin() + BigPoint{107, 27}).point,
            (FixedPoint{10_fx, 790_fx}));
  // Page 0 is hundreds of millions of points away, which a 16.16 number cannot hold, so the
  // conversion has to fail rather than wrap round.
  EXPECT_EQ(Try(ctx, [&] { Layout().ViewRectToPageSpace(Layout().ViewRect(), 0); }),
            RuntimeCode::OperationFailed);
}

using Navigation = ViewerTest;

TEST_F(Navigation, TurnsSinglePagesAtTheEdges) {
  AddPages(1, 100, 300);
  AddPages(1, 100, 900);
  AddPages(1, 100, 300);
  ShowSmallPage();
  Go().FirstPage();
  EXPECT_FALSE(Go().CanGoPrevious());
  Go().LastPage();
  EXPECT_FALSE(Go().CanGoNext());

  // At the top edge, scrolling up turns to the foot of the page before: 7 + 900 + 7 = 914.
  Go().ScrollUp(12);
  Settled();
  EXPECT_EQ(Layout().CurrentPage(), 1);
  EXPECT_EQ(Layout().ViewRect().y1, 914) << "the foot of a page that was taken to be shorter";
  Go().ScrollUp(12);
  EXPECT_EQ(Layout().ViewRect().y1, 902);
  // A scroll that reaches the edge stops there, however long it is. The next one, begun at the
  // edge, turns the page.
  Go().ScrollDown(500);
  EXPECT_EQ(Layout().ViewRect().y1, 914);
  Go().ScrollDown(12);
  EXPECT_EQ(InWindow(2, 0_fx, 300_fx), (BigPoint{7, 7}));
  Go().PreviousPage();
  // Going back by page shows the top of the page, where scrolling back showed its foot.
  EXPECT_EQ(InWindow(1, 0_fx, 900_fx), (BigPoint{7, 0}));
}

TEST_F(Navigation, IgnoresPagesThatDoNotExistOrAreShown) {
  AddPages(3);
  Show();
  const int blits = host.blits;
  for (const int32_t page : {-1, 0, 3, INT32_MAX}) {
    Go().GoToPage(page);
    EXPECT_EQ(host.Document().PageInfos().PageAvailable(page), page == 0);
  }
  Go().SetZoom(ZoomMode::FitPage);
  EXPECT_EQ(host.blits, blits);
}

TEST_F(Navigation, VisitsEachPageOfAPairThatDoesNotFit) {
  AddPages(5, 100, 100);
  ShowSmallPage();
  for (const LayoutMode mode : {LayoutMode::TwoUp, LayoutMode::TwoUpWithCover, LayoutMode::Continuous}) {
    Go().SetPageLayout(mode);
    std::string visited;
    // The way forward notes 0 to 3 and the way back 4 to 1, eight in all. The bound of nine ends
    // the loops if a step does not move.
    for (; Go().CanGoNext() && visited.size() < 9; Go().NextPage()) visited += '0' + Layout().CurrentPage();
    for (; Go().CanGoPrevious() && visited.size() < 9; Go().PreviousPage())
      visited += '0' + Layout().CurrentPage();
    EXPECT_EQ(visited, "01234321");
    EXPECT_EQ(Layout().CurrentPage(), 0);
  }
}

TEST_F(Navigation, ZoomingAndTurningKeepTheMiddleAndResizingTheCorner) {
  AddPages(100);
  Show({200, 200});
  Go().SetZoom(ZoomMode::Explicit, 2_fx);
  Go().SetPageLayout(LayoutMode::Continuous);
  Go().ScrollToPagePoint(90, {300_fx, 500_fx}, ScrollPlacement::Center);
  const auto expect_centred = [&](double zoom) {
    EXPECT_EQ(Layout().Zoom().ToDouble(), zoom);
    EXPECT_NEAR(InWindow(90, 300_fx, 500_fx).x, 100, 1);
    EXPECT_NEAR(InWindow(90, 300_fx, 500_fx).y, 100, 1);
  };
  Go().ZoomIn();
  expect_centred(2.5);
  Go().ZoomOut();
  expect_centred(2);
  Go().RotateRight();
  expect_centred(2);
  // Ten points up the page are 20 pixels at a zoom of 2, and after the turn they point right.
  EXPECT_EQ(InWindow(90, 300_fx, 510_fx), (BigPoint{120, 100})) << "up has become right";
  Go().SetZoom(ZoomMode::Explicit, 99_fx);
  // The explicit zoom of 99 is held to 10. Resizing keeps the corner, so the middle is off while
  // the view is larger and returns at 200, with no rounding errors piled up on the way.
  for (int size = 300; size >= 200; --size) View().SetViewSize({size, size});
  expect_centred(10);
}

TEST_F(Navigation, APageFittedToTheWidthStartsAtItsTopEdgeInEveryTurn) {
  AddPages(3);
  Show({240, 200});
  Go().SetPageLayout(LayoutMode::Continuous);
  Go().SetZoom(ZoomMode::FitPage);
  Go().GoToPage(1);
  const auto top_in_view = [&] { return Layout().PageRect(1).rect.y0 - Layout().ViewRect().y0; };
  Go().SetZoom(ZoomMode::FitWidth);
  EXPECT_EQ(top_in_view(), GridAxis::kMargin);
  for (int turn = 1; turn <= 4; ++turn) {
    // Upright, the page is about 291 pixels tall in a view of 200, so this scroll does move its
    // top edge away, and the turn has to bring it back.
    Go().ScrollDown(40);
    Go().RotateRight();
    EXPECT_EQ(Layout().CurrentPage(), 1) << turn;
    EXPECT_EQ(top_in_view(), GridAxis::kMargin) << turn;
  }

  // A place on a page that did not show whole is kept.
  Go().SetZoom(ZoomMode::Explicit, 2_fx);
  Go().ScrollToPagePoint(1, {300_fx, 500_fx}, ScrollPlacement::Center);
  Go().SetZoom(ZoomMode::FitWidth);
  EXPECT_NEAR(InWindow(1, 300_fx, 500_fx).y, 100, 1);
}

TEST_F(Navigation, ScrollsNoFurtherThanATargetNeeds) {
  AddPages(2, 1000, 1000);
  ShowSmallPage();
  const auto show = [&](FixedRect rect, ScrollPlacement placement) {
    Go().ScrollRectIntoView(1, rect, placement, 2);
    return InWindow(1, rect.x0, rect.y1);
  };
  const FixedRect word = {500_fx, 500_fx, 520_fx, 510_fx};
  // The view is 114 pixels wide and the word 20, so with a margin of 2 its left edge is at 114 -
  // 20 - 2 = 92.
  EXPECT_EQ(show(word, ScrollPlacement::TopRight), (BigPoint{92, 2}));
  EXPECT_EQ(show(word, ScrollPlacement::BottomLeft), (BigPoint{2, 102}));
  // The word is already in view, so nothing moves. The next target lies further right and up, and
  // comes in just far enough at those two edges.
  EXPECT_EQ(show(word, ScrollPlacement::Nearest), (BigPoint{2, 102}));
  EXPECT_EQ(show({700_fx, 800_fx, 720_fx, 810_fx}, ScrollPlacement::Nearest), (BigPoint{92, 2}));
}

TEST_F(Navigation, AnUpdateShowsItsChangesOnceEvenIfItFails) {
  AddPages(3);
  Show();
  Settled();
  const int blits = host.blits;
  View().Update([&] {
    Go().NextPage();
    Go().ZoomIn();
    EXPECT_EQ(host.blits, blits);
  });
  EXPECT_EQ(host.blits, blits + 1);

  // The turn happens before the error is thrown, so the screen must show it just as a fresh
  // drawing does.
  Try(ctx, [&] { View().Update([&] { Go().RotateLeft(), ThrowError(ctx, RuntimeCode::Malformed); }); });
  EXPECT_EQ(Settled(), FreshScreen());
}

}  // namespace
}  // namespace qv::pdf::viewer
