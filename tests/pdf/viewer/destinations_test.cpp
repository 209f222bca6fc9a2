/*
 * Sends a view to PDF destinations and checks the page, zoom and scroll position it ends with, or
 * the error it reports. Follow starts from a fixed view, because fields that a destination leaves
 * open are filled in from where the view was. The move is posted, so its outcome can be read only
 * once the view has settled. The last test hands a destination in another file to the host and
 * applies it when a view is shown later.
 */
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

class Destinations : public ViewerTest {
 protected:
  static constexpr int32_t kTarget = 60;

  /// The target page is unlike the rest, and further down than 16.16 can reach.
  Destinations() {
    AddPages(kTarget);
    target = pdf.AddBarePage(MediaBox(800, 1000));
    AddPages(2);
    // Names are looked up in /Dests and strings in the /Names tree, so the same target is entered
    // in both.
    pdf.AddToCatalog("/Dests << /old [" + target + " /XYZ 100 700 2] >>");
    pdf.AddToCatalog("/Names << /Dests << /Names [(new) << /D [" + target + " /XYZ 100 700 2] >>] >> >>");
  }

  /// Goes there from the point (50, 600) of the first page, at a zoom of 1.
  std::optional<ErrorRecord> Follow(const std::string& source, LayoutMode mode = LayoutMode::SinglePage) {
    const PdfRef object = pdf.Add(source);
    Show({215, 315});
    Go().SetPageLayout(mode);
    Go().SetZoom(ZoomMode::Explicit, 1_fx);
    Go().ScrollToPagePoint(0, {50_fx, 600_fx}, ScrollPlacement::TopLeft);
    View().Destinations().PostGoToDestination(host.Document().Store().GetObject({object.number, 0}), 0);
    Settled();
    return host.TakeError();
  }

  PdfRef target;
};

TEST_F(Destinations, EveryKindLandsInBothLayouts) {
  const struct {
    // A null, a zoom of 0 or a number left out keeps the present value, which is why 50, 600 and 1
    // come back. Chained actions run in order: /Fit first goes to page 60, and the null page after
    // it means the page then shown. /FitR shows 40 by 126, where the height decides: 315 / 126 =
    // 2.5, with the middle of the rectangle at the middle of the window.
    std::string source;
    double zoom;
    FixedPoint point;
    BigPoint in_window;
  } cases[] = {
      {"[" + target + " /XYZ 100 700 2]", 2, {100_fx, 700_fx}, {0, 0}},
      {"[60 /XYZ null null 0]", 1, {50_fx, 600_fx}, {0, 0}},
      {"[60 /XYZ 200]", 1, {200_fx, 600_fx}, {0, 0}},
      {"/old", 2, {100_fx, 700_fx}, {0, 0}},
      {"(new)", 2, {100_fx, 700_fx}, {0, 0}},
      {"<< /S /GoTo /D (new) >>", 2, {100_fx, 700_fx}, {0, 0}},
      {"<< /S /URI /URI (x) /Next << /S /GoTo /D [60 /Fit] /Next << /S /GoTo /D [null /XYZ 100 700 2] >> >> "
       ">>",
       2,
       {100_fx, 700_fx},
       {0, 0}},
      {"[60 /FitR 300 401 340 527]", 2.5, {320_fx, 464_fx}, {108, 158}},
  };
  for (const LayoutMode mode : {LayoutMode::SinglePage, LayoutMode::Continuous}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.source);
      ASSERT_EQ(Follow(c.source, mode), std::nullopt);
      EXPECT_EQ(Layout().CurrentPage(), kTarget);
      EXPECT_EQ(Layout().Zoom().ToDouble(), c.zoom);
      EXPECT_EQ(InWindow(kTarget, c.point.x, c.point.y), c.in_window);
    }
    for (const std::string fit : {"Fit", "FitB", "FitV 72", "FitBV 72", "FitH 1000", "FitBH 1000"}) {
      SCOPED_TRACE(fit);
      ASSERT_EQ(Follow("[60 /" + fit + "]", mode), std::nullopt);
      const bool whole = fit.find('H') == fit.npos;
      // The width decides in both modes, 800 × 0.25 = 200 in a window of 215, so the zoom is equal
      // and only the mode tells them apart.
      EXPECT_EQ(Layout().Settings().zoom_mode, whole ? ZoomMode::FitPage : ZoomMode::FitWidth);
      EXPECT_EQ(Layout().Zoom(), 0.25_fx);
      EXPECT_TRUE(Layout().IsPageFullyVisible(kTarget));
      if (mode == LayoutMode::Continuous) {
        // /FitH 1000 puts the top of the page at the top of the window, while fitting the whole
        // page leaves 6 above it.
        EXPECT_EQ(InWindow(kTarget, 0_fx, 1000_fx).y, whole ? 6 : 0);
      }
    }
  }
}

TEST_F(Destinations, WhatLeadsNowhereLeavesTheViewAlone) {
  // Reserved before it is set, since the object has to name itself as its own /Next.
  const PdfRef circle = pdf.Reserve();
  pdf.Set(circle, "<< /S /Launch /Next " + circle + " >>");
  // An unknown kind or a plain number is passed over without an error, while an absent kind or an
  // unknown name is reported. The file has 63 pages, so 62 is the last valid index.
  const std::pair<std::string, std::optional<ErrorRecord>> cases[] = {
      {"[60 /Foo]", std::nullopt},
      {"7", std::nullopt},
      {"[63 /Fit]", kPageNotAvailable},
      {"[-1 /Fit]", kPageNotAvailable},
      {"[60]", RuntimeCode::Malformed},
      {"/missing", RuntimeCode::Malformed},
      {"(missing)", RuntimeCode::Malformed},
      {"<< /S /GoTo /D << /S /GoTo /D /old >> >>", RuntimeCode::Malformed},
      {"<< /S /Named /Next [<< /S /GoTo /D /old >>] >>", RuntimeCode::Malformed},
      {"<< /S /Launch /Next " + circle + " >>", RuntimeCode::StackExhausted},
  };
  for (const auto& [source, error] : cases) {
    EXPECT_EQ(Follow(source), error) << source;
    EXPECT_EQ(InWindow(0, 50_fx, 600_fx), BigPoint{}) << source;
  }
}

TEST_F(Destinations, OpenParametersKeepTheCornerOfATurnedView) {
  // With every field null, the page, corner and zoom all have to come from the turned view, and
  // the comparison below allows no drift at all.
  const PdfRef here = pdf.Add("[null /XYZ null null null]");
  Show();
  Go().SetZoom(ZoomMode::Explicit, 1_fx);
  Go().RotateLeft();
  const BigRect before = Layout().ViewRect();
  View().Destinations().PostGoToDestination(host.Document().Store().GetObject({here.number, 0}), 0);
  Settled();
  EXPECT_EQ(Layout().ViewRect(), before);
}

TEST_F(Destinations, ARemoteOneOutlivesItsDocumentAndReplacesTheOpenAction) {
  pdf.AddToCatalog("/OpenAction [3 /Fit]");
  const std::pair<std::string, int32_t> cases[] = {
      {"/old", kTarget}, {"(new)", kTarget}, {"[7 /Fit]", 7}, {"/missing", 0}, {"[99 /Fit]", 0}};
  for (const auto& [source, page] : cases) {
    Destination saved(ctx);
    host.on_remote = [&](const store::Object& file, const Destination& destination) {
      EXPECT_EQ(file.AsString().Text(), "other.pdf");
      saved = destination;
    };
    // The destination is not looked up in this document: even /missing raises no error here, but
    // only once the saved copy is applied.
    ASSERT_EQ(Follow("<< /S /GoToR /F (other.pdf) /D " + source + " >>"), std::nullopt);
    Show();
    EXPECT_EQ(Layout().CurrentPage(), 3);
    host.ShowView({240, 320}, &saved);
    EXPECT_EQ(Layout().CurrentPage(), page) << source;
    // A saved destination that leads nowhere ends on page 0 with an error, and does not fall back
    // to page 3 of the open action.
    EXPECT_EQ(host.TakeError().has_value(), page == 0);
  }
}

}  // namespace
}  // namespace qv::pdf::viewer
