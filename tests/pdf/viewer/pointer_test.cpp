/*
 * Drives the view with posted mouse events and checks the scroll position, zoom, focus and pixels
 * that result. Posted events wait until the scheduler runs, so where a test calls Settled decides
 * whether several are handled together or one by one. Press, Release and Tap settle after each
 * step, while the drag tests post directly to pile events up. Links adds a document whose first
 * page has overlapping, reversed and targetless link rectangles, and reads the focus as
 * "page:index".
 */
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

class Pointer : public ViewerTest {
 protected:
  void Press(ToolMode tool, IntPoint from, IntPoint to) {
    View().Pointer().PostMouseDown(tool, from);
    if (from != to) View().Pointer().PostMouseMove(to);
    Settled();
  }
  void Release(IntPoint at) {
    View().Pointer().PostMouseUp(at);
    Settled();
  }
  void Tap(IntPoint at) {
    Press(ToolMode::Pan, at, at);
    Release(at);
  }
};

TEST_F(Pointer, DraggingMovesThePageWithIt) {
  AddPages(1);
  ShowSmallPage();
  const BigPoint start = Layout().ViewRect().Origin();
  View().Pointer().PostMouseUp({0, 0});
  View().Pointer().PostMouseDown(ToolMode::Pan, {50, 50});
  // These moves pile up before any is handled. The page ends where the last one puts it, measured
  // from the press: 50 - 20 = 30 and 50 - 62 = -12.
  for (const int32_t x : {0, 90, 20}) View().Pointer().PostMouseMove({x, 62});
  Settled();
  EXPECT_EQ(Layout().ViewRect().Origin() - start, (BigPoint{30, -12}));
  View().Pointer().PostMouseMove({55, 50});
  Settled();
  EXPECT_EQ(Layout().ViewRect().Origin() - start, (BigPoint{-5, 0}));
  // The release point moves the page too: 50 - 50 = 0 and 50 - 49 = 1. The move after it finds
  // nothing pressed and changes nothing.
  Release({50, 49});
  View().Pointer().PostMouseMove({0, 0});
  Settled();
  EXPECT_EQ(Layout().ViewRect().Origin() - start, (BigPoint{0, 1}));
}

TEST_F(Pointer, APressReleasedBeforeItIsHandledKeepsItsMoves) {
  AddPages(1);
  ShowSmallPage();
  const BigPoint start = Layout().ViewRect().Origin();
  View().Pointer().PostMouseDown(ToolMode::Pan, {50, 50});
  View().Pointer().PostMouseMove({20, 62});
  View().Pointer().PostMouseUp({10, 62});
  // Nothing is pressed any more, so this goes nowhere.
  View().Pointer().PostMouseMove({0, 0});
  Settled();
  EXPECT_EQ(Layout().ViewRect().Origin() - start, (BigPoint{40, -12}));
}

TEST_F(Pointer, SelectsTextInGreenAndATapRestoresThePixels) {
  pdf.AddPage("BT /F 20 Tf 10 50 Td (select) Tj ET", kHelvetica, MediaBox(100, 100));
  ShowSmallPage();
  const Screen plain = Settled();
  Press(ToolMode::SelectText, PixelOf(5, 70), PixelOf(95, 45));
  Release(PixelOf(95, 45));
  EXPECT_GT(Settled().Count(kGreen), 500u);
  EXPECT_EQ(Settled(), FreshScreen());
  Tap({1, 1});
  EXPECT_EQ(Settled(), plain);
}

TEST_F(Pointer, TheRubberBandZoomsUnlessItIsAborted) {
  AddPages(1, 100, 100);
  ShowSmallPage();
  const Screen plain = Settled();
  Press(ToolMode::ZoomRectangle, {60, 50}, {22, 30});
  const Screen banded = Settled();
  EXPECT_EQ(banded.Difference(plain), (IntRect{22, 30, 60, 50}));
  View().ForceFullRedraw();
  EXPECT_EQ(Settled(), banded);
  View().Pointer().PostMouseAbort();
  EXPECT_EQ(Settled(), plain);

  Press(ToolMode::ZoomRectangle, {60, 50}, {22, 30});
  EXPECT_EQ(Settled(), banded);
  // A new press in the middle of a band drops the band without zooming.
  View().Pointer().PostMouseDown(ToolMode::Pan, {9, 9});
  EXPECT_EQ(Settled(), plain);

  Press(ToolMode::ZoomRectangle, {60, 50}, {22, 30});
  Release({22, 30});
  // The band is 38 by 20 pixels around (41, 40). Its longer side decides: 3 times 38 is 114, the
  // width of the window. The page point that lay at the band's centre, (34, 67), comes to the
  // window's centre.
  EXPECT_EQ(Layout().Zoom(), 3_fx);
  EXPECT_EQ(InWindow(0, 34_fx, 67_fx), (BigPoint{57, 57}));
  EXPECT_EQ(Settled(), FreshScreen());
  // A band without size zooms in by a step instead: 3 times 1.25 is 3.75.
  Press(ToolMode::ZoomRectangle, {57, 57}, {57, 57});
  Release({57, 57});
  EXPECT_EQ(Layout().Zoom(), 3.75_fx);
}

TEST_F(Pointer, AFailedActionDoesNotHoldUpTheNext) {
  struct Step final : Action {
    Step(AppContext& ctx, std::string& log, char name) : ctx(ctx), log(log), name(name) {}
    // Adds the name before checking, so the first step leaves its "a" and then fails; the later
    // ones find the log longer than 1 and pass.
    void Run() override { Require(ctx, (log += name).size() > 1); }
    AppContext& ctx;
    std::string& log;
    char name;
  };
  AddPages(1);
  Show();
  std::string log;
  for (const char name : {'a', 'b', 'c'}) View().Actions().Post(New<Step>(ctx, ctx, log, name));
  Settled();
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(host.TakeError(), RuntimeCode::Malformed);
}

class Links : public Pointer {
 protected:
  Links() {
    const auto link = [](std::string entries) {
      return "<< /Subtype /Link /Border [0 0 0] " + entries + " >>";
    };
    // The index counts all annotations: the /Text entry is 0 and the links are 1 to 4. Link 4 lies
    // inside link 1, and link 3 has no destination.
    pdf.AddPage("", "",
                MediaBox(100, 100) + "/Annots [<< /Subtype /Text >>" +
                    link("/Rect [10 10 40 30] /Dest [1 /XYZ]") +
                    link("/Rect [90 80 60 60] /Dest [1 /XYZ] /A << /S /GoTo /D [2 /XYZ] >>") +
                    link("/Rect [10 60 40 80]") + link("/Rect [20 12 30 20] /Dest [2 /XYZ]") + "]");
    pdf.AddPage("", "", MediaBox(100, 100) + "/Annots [" + link("/Rect [10 10 40 30]") + "]");
    AddPages(1, 100, 100);
    ShowSmallPage();
  }

  std::string FocusNext() {
    test::RunOnFiber(ctx, [&] { View().Links().FocusNextLink(); });
    return Focus();
  }
  std::string Focus() {
    const Optional<LinkRecord>& link = View().Links().Focus();
    return link ? std::to_string(link->page) + ":" + std::to_string(link->index) : "none";
  }
};

TEST_F(Links, AreFollowedOnlyWhenActiveAndReleasedInside) {
  // Before SetMode is called, a tap on a link follows nothing.
  Tap(PixelOf(25, 15));
  EXPECT_EQ(Layout().CurrentPage(), 0);

  View().Links().SetMode(LinkMode::Sticky);
  Press(ToolMode::Pan, PixelOf(25, 15), PixelOf(25, 15));
  EXPECT_EQ(ColorAt(10, 29), kBlack);
  View().ForceFullRedraw();
  EXPECT_EQ(ColorAt(10, 29), kBlack);
  // x = 40 is the right edge of the link and already counts as outside, so the mark goes and the
  // release follows nothing. The focus stays, which is what PostFollowLink uses below.
  View().Pointer().PostMouseMove(PixelOf(40, 15));
  EXPECT_EQ(ColorAt(10, 29), kWhite);
  Release(PixelOf(40, 15));
  EXPECT_EQ(Layout().CurrentPage(), 0);
  EXPECT_EQ(Focus(), "0:1");

  View().Links().PostFollowLink();
  Settled();
  EXPECT_EQ(Layout().CurrentPage(), 1);
  Go().FirstPage();
  // This link gives its corners in reverse and has both a /Dest and an /A. Landing on page 2 shows
  // that /A wins.
  Tap(PixelOf(70, 70));
  EXPECT_EQ(Layout().CurrentPage(), 2);
}

TEST_F(Links, TheFocusGoesInReadingOrderAndFollowsTheView) {
  View().Links().SetMode(LinkMode::FollowsView);
  View().Links().ShowFrames(true);
  constexpr DeviceColor kFramed = {128, 128, 255};
  EXPECT_EQ(ColorAt(11, 70), kRed);
  EXPECT_EQ(ColorAt(12, 70), kWhite);
  EXPECT_EQ(ColorAt(61, 70), kFramed);
  EXPECT_EQ(Focus(), "0:3");
  // From the top down, then from the left: 3 and 2 both reach up to 80, 1 to 30 and 4 to 20. After
  // the last comes none, not the first again.
  for (const char* next : {"0:2", "0:1", "0:4", "none"}) EXPECT_EQ(FocusNext(), next);
  EXPECT_EQ(ColorAt(11, 70), kFramed);

  Go().NextPage();
  Settled();
  EXPECT_EQ(Focus(), "1:0");
}

TEST(LinkOrder, CanPreferTheColumnOfTheFocus) {
  const LinkOrder order = {false, LinkPosition{0, 0, {50, 0, 60, 9}}};
  const LinkPosition left = {0, 1, {0, 20, 49, 29}};
  const LinkPosition below = {0, 2, {60, 20, 70, 29}};
  // Both start at y = 20, so plain reading order would put left first. A link on a later page
  // still comes last, even in the very column of the focus.
  EXPECT_TRUE(order.Before(below, left));
  EXPECT_FALSE(order.Before(left, below));
  EXPECT_FALSE(order.Before({1, 0, {50, 0, 60, 9}}, left));
}

}  // namespace
}  // namespace qv::pdf::viewer
