#include "headless/page_picture.h"
#include "pdf/textextract/view_search/searcher.h"
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

/// A browser that prints a long canvas keeps its coordinates on every page, and gives each page a box as far
/// down the canvas as the page lies. Each page here is a near one moved by an offset, its box, its content
/// and its annotations alike.
class FarPages : public ViewerTest {
 protected:
  struct Offset {
    int64_t x;
    int64_t y;
  };

  /// The numbers of a point of the near page, moved.
  static std::string At(Offset by, double x, double y) {
    const auto number = [](double near, int64_t offset) {
      std::string text = std::to_string(near + static_cast<double>(offset));
      text.erase(text.find_last_not_of('0') + 1);
      return text.back() == '.' ? text.erase(text.size() - 1) : text;
    };
    return " " + number(x, by.x) + " " + number(y, by.y) + " ";
  }
  static std::string Box(Offset by, double x0, double y0, double x1, double y1) {
    return "[" + At(by, x0, y0) + At(by, x1, y1) + "]";
  }

  /// Shapes, text, an image, a pattern and annotations of each kind that the viewer draws.
  PdfRef AddScene(Offset by, const std::string& box_entries) {
    const PdfRef tiles = pdf.AddStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 6 6] /XStep 6 /YStep 6 "
        "/Resources << >> /Matrix [1 0 0 1" +
            At(by, 0, 0) + "]",
        "0 0 1 rg 0 0 3 3 re f");
    const std::string marks[] = {
        "q 0 0 1 RG 2 w" + At(by, 10, 10) + "m" + At(by, 40, 30) + "l" + At(by, 70, 12) + "l S Q",
        "1 0 0 rg" + At(by, 5, 40) + "20.5 9.25 re f",
        "0 1 0 rg" + At(by, 30, 40) + "m" + At(by, 50, 70) + At(by, 60, 20) + At(by, 45, 45) + "c f",
        "q" + At(by, 2, 2) + "30 30 re W n 0 g" + At(by, 0, 0) + "m" + At(by, 40, 40) + "l" + At(by, 0, 40) +
            "l f Q",
        "q 1 0 0 1" + At(by, 0, 0) + "cm BT /F 12 Tf 8 84 Td (Far) Tj ET 0.5 g 70 30 10 10 re f Q",
        "BT /F 9 Tf" + At(by, 52, 84) + "Td 2 Tr (ab) Tj ET",
        "q 10 0 0 10" + At(by, 80, 50) + "cm BI /W 2 /H 2 /CS /G /BPC 8 /F /AHx ID 20E0E020> EI Q",
        "/Pattern cs /P scn" + At(by, 60, 2) + "30 20 re f",
    };
    std::string content;
    for (const std::string& mark : marks) content += mark + "\n";
    const PdfRef red = pdf.AddStream("/BBox [5 5 15 15]", "1 0 0 rg 5 5 10 5 re f");
    const std::string annotations = "/Annots [<< /Subtype /Link /Rect " + Box(by, 62, 60, 92, 75) +
                                    " /C [0 0 1] /Border [0 0 2] /Dest [0 /Fit] >> " +
                                    "<< /Subtype /Stamp /Rect " + Box(by, 20, 85, 44, 97) + " /AP << /N " +
                                    red + " >> >>]";
    return pdf.AddPage(content, std::string(kHelvetica) + " /Pattern << /P " + tiles + " >>",
                       box_entries + annotations);
  }

  PdfRef AddScene(Offset by) { return AddScene(by, "/MediaBox " + Box(by, 0, 0, 100, 100)); }

  /// The page as a view of that size shows it at that zoom.
  Screen ShowPage(int32_t page, Fixed16_16 zoom) {
    Go().SetZoom(ZoomMode::Explicit, zoom);
    Go().GoToPage(page);
    return Settled();
  }

  void Tap(IntPoint at) {
    View().Pointer().PostMouseDown(ToolMode::Pan, at);
    Settled();
    View().Pointer().PostMouseUp(at);
    Settled();
  }
};

TEST_F(FarPages, DrawAsTheirNearTwins) {
  AddScene({0, 0});
  const Offset offsets[] = {
      {0, 52'017}, {33'617, 33'617}, {80'017, 80'017}, {-52'017, -80'017}, {-2'147'480'000, 2'147'480'000}};
  for (const Offset by : offsets) AddScene(by);
  // A crop box far away in a media box that spans all of them.
  AddScene({52'017, -33'617}, "/MediaBox [-2147483000 -2147483000 2147483000 2147483000] /CropBox " +
                                  Box({52'017, -33'617}, 0, 0, 100, 100));
  Show({264, 264});
  for (const Fixed16_16 zoom : {1_fx, 2.5_fx}) {
    const Screen near = ShowPage(0, zoom);
    EXPECT_GT(near.Count(kWhite), 0u);
    EXPECT_GT(near.Count(kRed), 200u);
    EXPECT_GT(near.Count(kBlue), 100u);
    for (int32_t page = 1; page < Layout().PageCount(); ++page) {
      const Screen far = ShowPage(page, zoom);
      EXPECT_EQ(far.Difference(near), IntRect{}) << "page " << page << " at " << zoom.ToDouble();
    }
  }
}

/// A page drawn more than 32,767 pixels tall or wide, a receipt of 12,000 points at 300 %, has at each end
/// the pixels, the link frames, the highlights and the links of a small page with the same content, in the
/// window and in the pictures that the page driver puts together from bands and columns.
class LargePages : public FarPages {
 protected:
  static constexpr Fixed16_16 kZoom = 3_fx;
  static constexpr int32_t kSide = 300;  ///< The scene's pixels at that zoom.

  struct End {
    const char* name;
    const char* rotate;
    Offset scene;     ///< Where the scene lies on the large page.
    IntPoint pixels;  ///< Where it lies in that page's picture, which is 36,000 pixels long.
  };
  static constexpr End kEnds[] = {
      {"bottom", "", {0, 0}, {0, 35'700}},
      {"top", "", {0, 11'900}, {0, 0}},
      {"top turned right", "/Rotate 90", {0, 11'900}, {35'700, 0}},
      {"bottom turned left", "/Rotate 270", {0, 0}, {35'700, 0}},
      {"bottom turned over", "/Rotate 180", {0, 0}, {0, 0}},
  };

  /// Each end's small page, then its large one.
  LargePages() {
    for (const End& end : kEnds) {
      AddScene({0, 0}, std::string("/MediaBox [0 0 100 100]") + end.rotate);
      AddScene(end.scene, std::string("/MediaBox [0 0 100 12000]") + end.rotate);
    }
  }

  /// Keeps a square of a picture.
  struct Square final : headless::PictureSink {
    explicit Square(IntPoint corner) : corner(corner) { part.size = {kSide, kSide}; }

    void Begin(ViewSize size) override { picture_size = size; }
    void AddRow(std::span<const uint8_t> row) override {
      const size_t pixel = row.size() / picture_size.width;
      if (y >= corner.y && y < corner.y + kSide) {
        const auto from = row.begin() + corner.x * pixel;
        part.bytes.insert(part.bytes.end(), from, from + kSide * pixel);
      }
      ++y;
    }

    IntPoint corner;
    ViewSize picture_size;
    int32_t y = 0;
    Screen part;
  };

  Screen Picture(int32_t page, IntPoint corner) {
    Square square(corner);
    EXPECT_EQ(DrawPagePicture(host, page, kZoom, square), std::nullopt);
    return square.part;
  }

  /// The window shows the page's pixels from `corner` on, in a window as large as the scene.
  Screen ShowPart(int32_t page, IntPoint corner) {
    Go().SetZoom(ZoomMode::Explicit, kZoom);
    Go().GoToPage(page);
    View().ChangeLayout([&](LayoutSettings& settings) {
      settings.position = {ViewPositionRequest::Kind::PageRelative, BigPoint::From(corner), page};
    });
    return Settled();
  }

  /// The same with the match of a search for the scene's text on the page, which the search has shown first.
  Screen ShowFound(int32_t page, IntPoint corner) {
    textextract::Searcher searcher(ctx, View(), {page}, u"Far", {});
    searcher.Start();
    host.Settle();
    EXPECT_TRUE(searcher.IsRunning());
    EXPECT_EQ(host.Document().Selection()->start.page, page);
    return ShowPart(page, corner);
  }
};

TEST_F(LargePages, DrawTheirEndsInPicturesAsASmallPage) {
  Show();
  for (int32_t index = 0; const End& end : kEnds) {
    SCOPED_TRACE(end.name);
    const Screen near = Picture(2 * index, {0, 0});
    EXPECT_GT(near.Count(kRed), 1'000u);
    EXPECT_GT(near.Count(kBlue), 1'000u);
    EXPECT_EQ(Picture(2 * index + 1, end.pixels).Difference(near), IntRect{});
    ++index;
  }
}

TEST_F(LargePages, ShowTheirEndsInTheWindowAsASmallPage) {
  Show({kSide, kSide});
  View().Links().ShowFrames(true);
  for (int32_t index = 0; const End& end : kEnds) {
    SCOPED_TRACE(end.name);
    const int32_t small = 2 * index, large = small + 1;
    const Screen found = ShowFound(small, {0, 0});
    EXPECT_EQ(ShowFound(large, end.pixels).Difference(found), IntRect{});
    host.Document().ClearSelection();
    const Screen near = ShowPart(small, {0, 0});
    EXPECT_GT(near.Count(kRed), 1'000u);
    EXPECT_NE(near, found);
    EXPECT_EQ(ShowPart(large, end.pixels).Difference(near), IntRect{});
    ++index;
  }
}

TEST_F(LargePages, FollowTheirLinksWhereTheyAreDrawn) {
  Show({kSide, kSide});
  View().Links().SetMode(LinkMode::Sticky);
  for (int32_t index = 0; const End& end : kEnds) {
    SCOPED_TRACE(end.name);
    const int32_t large = 2 * index + 1;
    ShowPart(large, end.pixels);
    // Just outside the link's rectangle, then just inside.
    const auto at = [&](int32_t x, int32_t y) {
      const BigPoint point = InWindow(large, Fixed16_16::FromInt(x + static_cast<int32_t>(end.scene.x)),
                                      Fixed16_16::FromInt(y + static_cast<int32_t>(end.scene.y)));
      return IntPoint{Saturate32(point.x), Saturate32(point.y)};
    };
    Tap(at(61, 67));
    EXPECT_EQ(Layout().CurrentPage(), large);
    Tap(at(63, 67));
    EXPECT_EQ(Layout().CurrentPage(), 0);
    ++index;
  }
}

/// Destinations into a far page land where they land on its near twin, and links on a far page are hit where
/// they are drawn.
class FarPlaces : public FarPages {
 protected:
  static constexpr Offset kTargetOffset = {-52'017, 80'017};
  static constexpr Offset kLinkOffset = {33'617, 52'017};

  FarPlaces() {
    pdf.AddBarePage(MediaBox(300, 400));
    pdf.AddBarePage("/MediaBox " + Box(kTargetOffset, 0, 0, 300, 400));
    pdf.AddBarePage("/MediaBox " + Box(kLinkOffset, 0, 0, 100, 100) + "/Annots [<< /Subtype /Link /Rect " +
                    Box(kLinkOffset, 10, 10, 40, 30) + " /C [0 0 1] /Border [0 0 2] /Dest [1 /XYZ" +
                    At(kTargetOffset, 100, 300) + "2] >>]");
  }

  /// Goes there from the first page, at a zoom of 1, and returns the zoom and where `point` of `page` then
  /// lies in the window.
  std::pair<Fixed16_16, BigPoint> Follow(PdfRef destination, int32_t page, FixedPoint point) {
    Go().SetZoom(ZoomMode::Explicit, 1_fx);
    Go().GoToPage(0);
    Settled();
    View().Destinations().PostGoToDestination(host.Document().Store().GetObject({destination.number, 0}), 0);
    Settled();
    EXPECT_EQ(Layout().CurrentPage(), page);
    return {Layout().Zoom(), InWindow(page, point.x, point.y)};
  }
};

TEST_F(FarPlaces, DestinationsLandAsOnTheNearTwin) {
  const Offset far = kTargetOffset;
  const struct {
    PdfRef near;
    PdfRef far;
    FixedPoint point;
  } cases[] = {
      {pdf.Add("[0 /XYZ 100 300 2]"), pdf.Add("[1 /XYZ" + At(far, 100, 300) + "2]"), {100_fx, 300_fx}},
      {pdf.Add("[0 /XYZ 100 300 0]"), pdf.Add("[1 /XYZ" + At(far, 100, 300) + "0]"), {100_fx, 300_fx}},
      {pdf.Add("[0 /FitH 250]"), pdf.Add("[1 /FitH" + At(far, 0, 250) + "]"), {0_fx, 250_fx}},
      {pdf.Add("[0 /FitR 50 100 90 180]"),
       pdf.Add("[1 /FitR" + At(far, 50, 100) + At(far, 90, 180) + "]"),
       {70_fx, 140_fx}},
  };
  Show({215, 315});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.far.number);
    const auto near = Follow(c.near, 0, c.point);
    EXPECT_EQ(Follow(c.far, 1, c.point), near);
  }
  // The corner that XYZ names is at the window's.
  EXPECT_EQ(Follow(cases[0].far, 1, cases[0].point), std::pair(2_fx, BigPoint{}));
}

TEST_F(FarPlaces, ALinkIsHitWhereItIsDrawn) {
  ShowSmallPage();
  Go().LastPage();
  View().Links().SetMode(LinkMode::Sticky);
  const Screen& screen = Settled();
  IntRect frame;
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      if (screen.At(PixelOf(x, y)) == kBlue) frame = RectUnion(frame, {x, y, x + 1, y + 1});
    }
  }
  EXPECT_EQ(frame, (IntRect{10, 10, 40, 30}));

  Tap(PixelOf(41, 20));
  EXPECT_EQ(Layout().CurrentPage(), 2);
  Tap(PixelOf(39, 20));
  EXPECT_EQ(Layout().CurrentPage(), 1);
  EXPECT_EQ(Layout().Zoom(), 2_fx);
  EXPECT_EQ(InWindow(1, 100_fx, 300_fx), BigPoint{});
}

}  // namespace
}  // namespace qv::pdf::viewer
