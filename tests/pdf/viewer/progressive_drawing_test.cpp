/*
 * Checks that drawing in stages can be watched, interrupted or made to fail at any point and still
 * ends in the right picture. Pages are built from countable marks, often red stripes of one point,
 * so the number of red pixels tells how far drawing has come. The fake clock decides how often the
 * view shows its progress, RunRounds stops the work partway, and Settled lets it finish. The later
 * tests compare the settled screen with FreshScreen, and repeat a scenario with one more round or
 * a later failed allocation until nothing is left to interrupt.
 */
#include <random>

#include "headless/page_picture.h"
#include "pdf/document/page_tree.h"
#include "pdf/textextract/view_search/searcher.h"
#include "pdf/viewer/document_representations.h"
#include "pdf/viewer/viewer_testing.h"
#include "runtime/main_thread_task.h"

namespace qv::pdf::viewer {
namespace {

using namespace std::chrono_literals;
using textextract::Searcher;

/// Red stripes of one point, a mark for each, from the foot of a page upwards.
std::string Stripes(int count) {
  std::string content = "1 0 0 rg ";
  for (int y = 0; y < count; ++y) content += "0 " + std::to_string(y) + " 100 1 re f ";
  return content;
}

class Drawing : public ViewerTest {
 protected:
  /// Pages of several sizes with curves, text and links; one of them ends in an error.
  void AddBusyPages(int count) {
    for (int page = 0; page < count; ++page) {
      std::string content;
      for (int i = 0; i < 4; ++i) {
        const std::string y = std::to_string(15 + 30 * i + page);
        content += "0." + std::to_string(2 * i) + " 0.5 1 rg 5 " + y + " m 40 150 90 -20 120 " + y + " c b " +
                   "0 g BT /F 14 Tf 9 " + y + " Td (find a needle) Tj ET ";
      }
      // Comes last in the content, so the page's other marks are drawn before the error.
      if (page == 2) content += "/Missing Do";
      pdf.AddPage(content, kHelvetica,
                  (page % 3 == 1 ? MediaBox(170, 90) + "/Rotate 90" : MediaBox(130, 150)) +
                      "/Annots [<< /Subtype /Link /Rect [20 20 60 40] >>]");
    }
  }

  void FindNext() {
    // A search that is still running goes on to its next match; only a missing or finished one is
    // replaced, starting from what the view shows.
    if (!searcher || !searcher->IsRunning()) {
      searcher = New<Searcher>(ctx, View(), textextract::SearchStart(View(), {}), u"needle",
                               textextract::SearchOptions{});
    }
    searcher->Start();
  }

  /// Lets every look at the clock take so long that each mark is shown by itself.
  void SlowDown() { ctx.Host().clock_step = 250ms; }

  Owned<Searcher> searcher;
};

TEST_F(Drawing, ShowsABlankSheetAtOnceAndAHeavyPageInStages) {
  pdf.AddPage(Stripes(100), "", MediaBox(100, 100));
  ShowSmallPage();
  // Looked at before the scheduler runs again: the frame and the white paper are there, but no
  // stripe yet.
  const std::pair<IntPoint, DeviceColor> sheet[] = {
      {{5, 50}, kGrey}, {{6, 50}, kBlack}, {{7, 50}, kWhite}, {{108, 50}, kBlack}, {{108, 8}, kGrey}};
  for (const auto& [pixel, color] : sheet) EXPECT_EQ(host.screen.At(pixel), color);

  std::vector<std::chrono::nanoseconds> times = {ctx.Host().now};
  size_t shown = 0;
  host.on_blit = [&] {
    EXPECT_TRUE(host.wait_cursor);
    // Each blit must add red until all 10,000 pixels are there; after that the count may stay as
    // it is.
    EXPECT_GE(host.screen.Count(kRed), shown + (shown < 100 * 100));
    shown = host.screen.Count(kRed);
    times.push_back(ctx.Host().now);
  };
  // Reading the clock now costs nothing, so time passes only by the 5 ms that the loop adds after
  // each Yield, and the intervals below don't depend on the machine.
  ctx.Host().clock_step = 0ms;
  while (ctx.Scheduler().HasWork()) ctx.Scheduler().Yield(), ctx.Host().now += 5ms;
  EXPECT_EQ(shown, 100u * 100);
  ASSERT_GE(times.size(), 5u);
  EXPECT_NEAR((times[1] - times[0]) / 1ms, 130, 30);
  EXPECT_NEAR((times[2] - times[1]) / 1ms, 215, 15);
}

TEST_F(Drawing, AScrollDrawsOnlyTheNewStrip) {
  pdf.AddPage("1 0 0 rg 0 0 2000 2000 re f", "", MediaBox(2000, 2000));
  Show({500, 500});
  Go().SetZoom(ZoomMode::Explicit, 1_fx);
  Go().ScrollTo({100, 100});
  Settled();
  const size_t at_rest = ctx.Budget().BytesInUse();
  size_t most = 0;
  host.on_blit = [&] { most = std::max(most, ctx.Budget().BytesInUse()); };

  // The scroll shows at once: the old pixels move and the 10 new rows stay white until they are
  // drawn.
  Go().ScrollBy({0, 10});
  const Screen scrolled = host.screen;
  EXPECT_EQ(scrolled.Count(kWhite), 500u * 10);
  EXPECT_EQ(Settled().Difference(scrolled), (IntRect{0, 490, 500, 500}));
  // At 3 bytes a pixel the strip needs 15,000 bytes. The upper bound of 45,000 leaves some slack
  // but is far below the 750,000 of a whole view.
  EXPECT_GT(most, at_rest + 500 * 10 * 3);
  EXPECT_LT(most, at_rest + 500 * 30 * 3);
}

TEST_F(Drawing, AZoomShowsTheOldPixelsStretchedUntilThePageIsComplete) {
  pdf.AddPage(Stripes(50), "", MediaBox(100, 100));
  ShowSmallPage();
  Settled();
  SlowDown();
  // Holds for the stretched pixels and for the finished page alike: the lower half of the page is
  // red, and so is the lower half of the window, 57 of its 114 rows. A half-drawn page would show
  // less.
  host.on_blit = [&] { EXPECT_EQ(host.screen.Count(kRed), 114u * 57); };
  const int blits = host.blits;
  Go().SetZoom(ZoomMode::Explicit, 2_fx);
  // This one blit comes from within SetZoom, before any round has run.
  EXPECT_EQ(host.blits, blits + 1);
  Settled();
}

TEST_F(Drawing, APageThatLeavesTheViewIsDrawnNoFurther) {
  pdf.AddPage(Stripes(100), "", MediaBox(100, 100));
  AddPages(1, 100, 100);
  ShowSmallPage();
  SlowDown();
  RunRounds(40);
  // Makes sure that drawing is caught in the middle; otherwise the rest would prove nothing.
  ASSERT_TRUE(host.wait_cursor);
  ASSERT_GT(host.screen.Count(kRed), 0u);
  Go().NextPage();
  RunRounds(30);
  // The red count alone could not tell whether the old page was still being drawn out of sight, so
  // the work itself must have ended.
  EXPECT_FALSE(ctx.Scheduler().HasWork());
  EXPECT_EQ(Settled().Count(kRed), 0u);
}

TEST_F(Drawing, APatternOfCountlessCellsIsDrawnNoFurtherOnceItsPageLeavesTheView) {
  // The cells are 30,000 points wide and high but only 1 point apart, so hundreds of millions can
  // overlap at a point. Drawing must therefore be able to stop within a single fill, not just
  // between marks.
  const PdfRef tiles =
      pdf.AddStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 30000 30000] /XStep 1 /YStep 1",
                    "0 0 .5 .5 re f");
  pdf.AddPage("/Pattern cs /P scn 0 0 100 100 re f", "/Pattern << /P " + tiles + " >>", MediaBox(100, 100));
  AddPages(1, 100, 100);
  ShowSmallPage();
  SlowDown();
  RunRounds(40);
  ASSERT_TRUE(ctx.Scheduler().HasWork());
  ASSERT_TRUE(host.wait_cursor);
  Go().NextPage();
  RunRounds(30);
  EXPECT_FALSE(ctx.Scheduler().HasWork());
}

TEST_F(Drawing, DamagedPagesShowWhatCameFirstAndThenRest) {
  pdf.AddPage(Stripes(10) + "/Missing cs 0 0 99 99 re f", "", MediaBox(100, 100));
  pdf.AddBarePage("/MediaBox 7");
  ShowSmallPage();
  // On the first page ten stripes give 10 * 100 = 1000 red pixels before the unknown colour space
  // stops it, and the large fill is not drawn. The second page has no usable /MediaBox and shows
  // no red.
  for (const size_t red : {1000, 0}) {
    EXPECT_EQ(Settled().Count(kRed), red);
    EXPECT_EQ(host.TakeError(), RuntimeCode::Malformed);
    Go().NextPage();
  }
}

TEST_F(Drawing, AReportFromABorrowedStackMayRedrawItsOwnPage) {
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "q ";
  pdf.AddPage(deep + Stripes(50), "", MediaBox(100, 100));
  ShowSmallPage();
  SlowDown();
  int reports_by_helpers = 0;
  // Counts the blits made while the current thread is not its own principal.
  host.on_blit = [&] { reports_by_helpers += &ctx.CurrentThread().Principal() != &ctx.CurrentThread(); };
  for (int rounds = 0; rounds < 4; ++rounds) {
    // Goes on one round at a time until such a blit has happened. The assertion keeps the loop
    // from spinning forever once drawing is done.
    for (reports_by_helpers = 0; reports_by_helpers == 0; RunRounds(1))
      ASSERT_TRUE(ctx.Scheduler().HasWork());
    // From 0 to 3 further rounds, so that the failed update strikes at different points after the
    // report.
    RunRounds(rounds);
    // An update that fails leaves its redraw to whoever takes the lock next.
    Try(ctx, [&] { View().Update([&] { Go().RotateLeft(), ThrowError(ctx, RuntimeCode::Malformed); }); });
    RunRounds(2);
  }
  // 50 stripes of 100 pixels. A quarter turn of a square page leaves this number as it is.
  EXPECT_EQ(Settled().Count(kRed), 5000u);
}

TEST_F(Drawing, CondensesWhatItCouldNotDrawFaithfully) {
  pdf.AddPage("/G gs 0 0 9 9 re f", "/ExtGState << /G << /ca 0.5 /SMask << >> >> >>");
  Show();
  Settled();
  // Compares the whole mask, so an event too many fails as well as a missing one.
  EXPECT_EQ(View().DisplayEvents().Mask(), 1u << 11 | 1u << 14);
  EXPECT_EQ(DisplayEventCondenser::EventBit({1, 4, 3}), 0);
}

TEST_F(Drawing, GoingFarReadsNoContentOnTheWay) {
  for (int page = 0; page < 300; ++page) pdf.AddPage("0 0 9 9 re f");
  Show();
  Go().SetPageLayout(LayoutMode::Continuous);
  Go().GoToPage(290);
  Settled();
  for (const int32_t page : {0, 1, 200, 288, 290}) {
    const store::Dictionary dictionary = document::GetPage(host.Document().Store(), page);
    // Looking a page up must succeed for all of these, since the result is used at once; only page
    // 290 may be complete, not even its neighbour 288.
    EXPECT_EQ(host.Document().Caches().pages.Lookup(dictionary)->IsComplete(), page == 290) << page;
  }
}

TEST_F(Drawing, APictureInBandsIsThePageAlone) {
  struct Rows final : headless::PictureSink {
    void Begin(ViewSize size) override { picture.size = size; }
    void AddRow(std::span<const uint8_t> row) override {
      picture.bytes.insert(picture.bytes.end(), row.begin(), row.end());
    }
    Screen picture;
  } rows;
  pdf.AddPage("1 0 0 rg 0 0 999 999 re f 0 0 1 rg 100 50 10 250 re f", "", "/CropBox [100 50 400 350]");
  Show();
  ASSERT_EQ(DrawPagePicture(host, 0, 4_fx, rows), std::nullopt);
  // The crop box is 300 points square, so 4 pixels a point give 1200. The blue bar is 40 pixels
  // wide and 1000 high and begins 50 points below the top, so (39, 200) is its last column in its
  // first row.
  EXPECT_EQ(rows.picture.size, (ViewSize{1200, 1200}));
  EXPECT_EQ(rows.picture.Count(kRed), 1200u * 1200 - 40 * 1000);
  EXPECT_EQ(rows.picture.At({39, 200}), kBlue);
}

class RandomUse : public Drawing, public ::testing::WithParamInterface<int> {
 protected:
  int Below(int limit) { return static_cast<int>(random_() % limit); }

  void DoSomething() {
    // 10 to 13 fall to the default, so scrolling is the commonest step, 4 times in 14.
    switch (Below(14)) {
      case 0: return Go().ZoomIn();
      case 1:
        // In 16.16 fixed point this is a zoom from about 0.31 to 2.59.
        return Go().SetZoom(static_cast<ZoomMode>(Below(4)), Fixed16_16::FromRaw(20'000 + Below(150'000)));
      case 2:
        // Two quarter turns in one Update reach the view as a single change.
        return Below(2) ? Go().RotateLeft() : View().Update([&] { Go().RotateRight(), Go().RotateRight(); });
      case 3: return View().SetViewSize({60 + Below(120), 60 + Below(120)});
      case 4:
        return Go().SetPageLayout(Below(2) ? LayoutMode::Continuous : static_cast<LayoutMode>(Below(5)));
      case 5: return Go().GoToPage(Below(6));
      case 6: return searcher.Reset();
      case 7: return Below(2) ? host.Document().ClearSelection() : ForgetPages();
      case 8:
      case 9: return FindNext();
      default: return Go().ScrollBy({Below(41) - 20, Below(81) - 40});
    }
  }

  /// A fresh view would lay out by what is known now, so this one must too.
  void ForgetPages() {
    View().ChangeLayout([&](LayoutSettings&) { ctx.PurgeCaches(); });
  }

 private:
  // Seeded by the parameter, so a failure comes back with the same seed and round.
  std::mt19937 random_{static_cast<uint32_t>(GetParam())};
};

TEST_P(RandomUse, SettlesOnWhatAFreshViewShows) {
  AddBusyPages(6);
  Show({140, 160});
  View().Links().ShowFrames(GetParam() % 2);
  ctx.Host().clock_step = 30ms;
  for (int round = 0; round < 25; ++round) {
    for (int step = Below(6); step >= 0; --step) {
      DoSomething();
      // One time in three no round runs at all, so the next step meets the view before it has
      // handled the last one.
      RunRounds(Below(3) ? Below(40) : 0);
    }
    const Screen settled = Settled();
    ASSERT_EQ(settled.Difference(FreshScreen()), IntRect{}) << "in round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Range(0, 4));

/// Opens a file from the main thread, as the application does for a link to another document.
class OpenTask final : public MainThreadTaskHelper {
 public:
  OpenTask(AppContext& ctx, const std::function<void()>& open) : MainThreadTaskHelper(ctx), open_(open) {}

 private:
  void Run() override { open_(); }

  // Only a reference: the function must outlive the task. The caller below passes a named
  // std::function and waits for the task to end.
  const std::function<void()>& open_;
};

enum class Ending { Close, Replace, RemoteLink, CancelSearch, CancelDrawing };

class Interruption : public Drawing, public ::testing::WithParamInterface<Ending> {};

TEST_P(Interruption, AtAnyRoundLeavesNothingBehind) {
  for (int page = 0; page < 3; ++page) {
    pdf.AddPage("0 0 9 9 re f /X Do",
                "/XObject << /X " +
                    pdf.AddStream("/Subtype /Form /BBox [0 0 9 9]", "BT /F 9 Tf 5 5 Td (needle) Tj ET") +
                    " >>" + std::string(kHelvetica),
                MediaBox(40, 20));
  }
  const PdfRef remote = pdf.Add("<< /S /GoToR /F (other.pdf) /D [1 /Fit] >>");
  // The searcher works on the view that Show replaces, so it has to go first.
  const std::function<void()> replace = [&] { searcher.Reset(), Show({50, 80}); };
  // The waiting action belongs to the very document that the task replaces.
  host.on_remote = [&](auto&, auto&) { New<OpenTask>(ctx, replace)->PostAndWait(); };
  SlowDown();

  // Each pass interrupts one round later. The last is the one in which everything had already
  // finished before the interruption.
  for (int rounds = 0, busy = true; busy; ++rounds) {
    replace();
    Go().SetPageLayout(LayoutMode::Continuous);
    FindNext();
    RunRounds(rounds);
    busy = ctx.Scheduler().HasWork();
    // If nothing is left to do, the search must have found its word; otherwise the loop would end
    // without having covered it.
    EXPECT_TRUE(busy || host.Document().Selection());
    switch (GetParam()) {
      case Ending::Close: break;
      case Ending::Replace: replace(); break;
      case Ending::RemoteLink:
        View().Destinations().PostGoToDestination(host.Document().Store().GetObject({remote.number, 0}), 0);
        Settled();
        // Only replace resets the searcher here, so this shows that the link reached on_remote.
        EXPECT_FALSE(searcher);
        break;
      case Ending::CancelSearch:
      case Ending::CancelDrawing:
        GetParam() == Ending::CancelSearch ? searcher.Reset() : Go().RotateLeft();
        ASSERT_EQ(Screen(Settled()).Difference(FreshScreen()), IntRect{}) << "after round " << rounds;
    }
    searcher.Reset();
    host.Close();
    ASSERT_FALSE(host.wait_cursor || ctx.Scheduler().HasWork()) << "after round " << rounds;
    // With the searcher and the document gone, no memory may remain in use, whatever round was
    // interrupted.
    ASSERT_EQ(ctx.SettledBytes(), 0u) << "after round " << rounds;
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, Interruption,
                         ::testing::Values(Ending::Close, Ending::Replace, Ending::RemoteLink,
                                           Ending::CancelSearch, Ending::CancelDrawing));

TEST_F(Drawing, ARedrawThatKeepsFailingComesToRest) {
  AddPages(3, 30, 30);
  // Starts at 1, because 0 turns the failures off. The loop ends with the first n that is beyond
  // the last allocation.
  for (size_t n = 1, failed = true; failed; ++n) {
    Show({44, 130});
    host.Document().SetSelection({{0}, {2}});
    Settled();
    ctx.Host().FailAllocation(n);
    Try(ctx, [&] { Go().SetPageLayout(LayoutMode::Continuous); });
    // A fixed number of rounds, since settling would not return if the redraw were retried
    // forever.
    RunRounds(500);
    ASSERT_FALSE(ctx.Scheduler().HasWork()) << "when allocation " << n << " fails";
    failed = ctx.Host().AllocationFailed();
    ctx.Host().FailAllocation(0);
  }
}

TEST_F(Drawing, RecoversFromAnyFailedAllocation) {
  pdf.AddPage("0 0 9 9 re f", "", MediaBox(30, 30) + "/Annots [<< /Subtype /Link /Rect [9 9 20 20] >>]");
  pdf.AddPage("5 5 9 9 re f", "", MediaBox(40, 20));
  pdf.AddToCatalog("/OpenAction [1 /XYZ 0 0 1]");
  const std::string file = pdf.Build();
  for (size_t n = 1, failed = true; failed; ++n) {
    // Made before failures are switched on, so that n counts only what opening and showing
    // allocate.
    const data_io::StoreRef source = test::MakeMemoryFile(ctx, file);
    ctx.Host().FailAllocation(n);
    // Open returns an error record, so an empty result means that the document is open.
    if (!host.Open(source)) {
      Try(ctx, [&] {
        host.ShowView({40, 40}).Navigation().SetPageLayout(LayoutMode::Continuous);
        host.Settle();
        Go().ScrollBy({0, -15});
        host.Settle();
        Go().ZoomIn();
      });
      host.Settle();
    }
    failed = ctx.Host().AllocationFailed();
    ctx.Host().FailAllocation(0);
    // The failure may have struck before there was a view. If there is one, a full redraw without
    // failures must bring it to what a fresh view shows.
    if (host.HasView()) {
      View().ForceFullRedraw();
      ASSERT_EQ(Screen(Settled()).Difference(FreshScreen()), IntRect{})
          << "when allocation " << n << " fails";
    }
    host.Close();
  }
}

}  // namespace
}  // namespace qv::pdf::viewer
