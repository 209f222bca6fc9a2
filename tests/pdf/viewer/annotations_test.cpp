/*
 * Draws annotations on a page of 100 by 100 and checks where the ink falls, and also lists the
 * links of a page. A drawing test writes its annotations as PDF source, shows them on a newly
 * added page, and then takes the box around the ink or counts the pixels of one colour. Boxes are
 * in page space with y upwards, so the lower half of a stamp has the smaller y.
 */
#include "pdf/viewer/link_record.h"
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

class Annotations : public ViewerTest {
 protected:
  /// Shows a page of its own with these annotations. `red` is a form whose lower half is red.
  void ShowPage(const std::string& annotations, const std::string& entries = "") {
    // Pages from earlier calls stay in the file, so the new one is reached as the last.
    pdf.AddPage("", "", MediaBox(100, 100) + entries + " /Annots [" + annotations + "]");
    ShowSmallPage();
    Go().LastPage();
  }

  /// The box around what is not white, in the space of an upright page.
  IntRect Ink() {
    const Screen& screen = Settled();
    // A page that is all white leaves this empty, which the cases write as {}.
    IntRect box;
    for (int32_t y = 0; y < 100; ++y) {
      for (int32_t x = 0; x < 100; ++x) {
        if (screen.At(PixelOf(x, y)) != kWhite) box = RectUnion(box, {x, y, x + 1, y + 1});
      }
    }
    return box;
  }

  std::string Stamp(const std::string& entries) const {
    return "<< /Subtype /Stamp /Rect [20 20 60 40] " + entries + " >>";
  }
  static std::string Link(const std::string& entries) {
    return "<< /Subtype /Link /Rect [20 20 60 40] " + entries + " >>";
  }

  // The box of 10 by 10 is fitted to the /Rect of 40 by 20, so the red half comes out at 20 to 60
  // across and 20 to 30 up.
  const PdfRef red = pdf.AddStream("/BBox [5 5 15 15]", "1 0 0 rg 5 5 10 5 re f");
  // Must stay below `red`, since members are initialised in the order of their declaration.
  const std::string appearance = "/AP << /N " + red + " >>";
};

TEST_F(Annotations, CoverWhatTheirEntriesSay) {
  // The matrix takes (x, y) to (-y, x), a quarter turn to the left, so the lower half becomes the
  // right half, 40 to 60.
  const PdfRef turned = pdf.AddStream("/BBox [5 5 15 15] /Matrix [0 1 -1 0 0 0]", "5 5 10 5 re f");
  // What an appearance draws past its box is clipped away.
  const PdfRef spilling = pdf.AddStream("/BBox [5 5 15 15]", "0 0 100 100 re f");
  // /F is a set of bits: 2 hides, 32 keeps off the screen, 4 is for printing, and 36 still
  // contains the 32. /AS does not matter to a plain stream under /N, but in a dictionary of states
  // it must name one that is there. /BS goes before /Border, and an underline 2 wide is inset by 1
  // at each end.
  const std::pair<std::string, IntRect> cases[] = {
      {Stamp(appearance + "/F 4"), {20, 20, 60, 30}},
      {Stamp(appearance + "/F 2"), {}},
      {Stamp(appearance + "/F 32"), {}},
      {Stamp(appearance + "/F 36"), {}},
      {Stamp("/AP << /N " + spilling + " >>"), {20, 20, 60, 40}},
      {Stamp(appearance + "/AS /On"), {20, 20, 60, 30}},
      {Stamp("/AP << /N << /On " + red + " >> >> /AS /On"), {20, 20, 60, 30}},
      {Stamp("/AP << /N << /On " + red + " >> >> /AS /Off"), {}},
      {Stamp("/AP << /N " + turned + " >>"), {40, 20, 60, 40}},
      {"<< /Subtype /Highlight /Rect [20 20 60 40] " + appearance + " >>", {}},
      {Link(""), {20, 20, 60, 40}},
      {Link("/Border [0 0 0]"), {}},
      {Link("/BS << /W 2 /S /U >>"), {21, 20, 59, 22}},
      {Link("/BS << /W 0 >> /Border [0 0 1]"), {}},
      {Link("/C []") + Link("/C [0.5]") + Stamp(appearance), {20, 20, 60, 30}},
  };
  for (const auto& [annotations, ink] : cases) {
    ShowPage(annotations);
    EXPECT_EQ(Ink(), ink) << annotations;
    EXPECT_EQ(host.TakeError(), std::nullopt) << annotations;
  }
}

TEST_F(Annotations, LinkBordersHaveColourWidthAndDashes) {
  ShowPage(Link("/C [0 0 1] /Border [9 9 2]"));
  // The border lies inside the rectangle: 800 - 576 = 224 pixels. The radii of 9 do not round its
  // corners.
  EXPECT_EQ(Settled().Count(kBlue), 40u * 20 - 36 * 16);
  for (const char* dashed : {"/Border [0 0 2 [3]]", "/BS << /W 2 /S /D >>"}) {
    ShowPage(Link(std::string("/C [0 0 1] ") + dashed));
    // Dashes and gaps of equal length leave about half of the 224. The second form names no
    // pattern and comes out alike.
    EXPECT_NEAR(Settled().Count(kBlue), 112, 8);
  }
}

TEST_F(Annotations, CanResistZoomAndRotation) {
  ShowPage(Stamp(appearance + "/F 8"));
  Go().SetZoom(ZoomMode::Explicit, 2_fx);
  Go().ScrollToPagePoint(0, {20_fx, 40_fx}, ScrollPlacement::Center);
  // The red half keeps its 40 by 10 pixels at a zoom of 2. Below 1 it shrinks with the page, to 20
  // by 5 at 0.5.
  EXPECT_EQ(Settled().Count(kRed), 400u);
  Go().SetZoom(ZoomMode::Explicit, 0.5_fx);
  EXPECT_EQ(Settled().Count(kRed), 100u);

  // The corner (20, 40) shows at (40, 80), and the stamp hangs from there, upright.
  ShowPage(Stamp(appearance + "/F 16"), "/Rotate 90");
  EXPECT_EQ(Ink(), (IntRect{40, 60, 80, 70}));
}

TEST_F(Annotations, ADamagedOneIsPassedOverAndTheRestDraw) {
  const PdfRef faulty = pdf.AddStream("/BBox [0 0 10 10]", "0 0 10 10 re f xyz 1 w 1 SCN");
  // Those with a /Rect of the whole page would widen the ink to 100 if they drew. The last one
  // does draw, because its fill comes before the unknown operator, and so it stretches the ink to
  // 80.
  const std::string damaged[] = {
      "<< /Subtype /Link >>",
      "null",
      "<< /Rect [0 0 100 100] " + appearance + " >>",
      "<< /Subtype /Stamp /Rect [0 0 100 100] /AP << /N << /On null >> >> /AS /On >>",
      "<< /Subtype /Stamp /Rect [0 0 100 100] /AP << /N << /On 5 >> >> /AS /On >>",
      "<< /Subtype /Stamp /Rect [0 0 100 100] /AP << /N << /On " + red + " >> >> /AS null >>",
      "<< /Subtype /Stamp /Rect [70 70 80 80] /AP << /N " + faulty + " >> >>",
  };
  for (const std::string& bad : damaged) {
    ShowPage(bad + Link("") + Stamp(appearance));
    const bool draws = bad.find("[70 70") != std::string::npos;
    const IntRect expected = draws ? IntRect{20, 20, 80, 80} : IntRect{20, 20, 60, 40};
    EXPECT_EQ(Ink(), expected) << bad;
    EXPECT_EQ(host.TakeError(), std::nullopt) << bad;
  }
}

TEST(LinkRecords, AreOnlyThoseThatAViewShows) {
  test::TestContext ctx;
  test::PdfBuilder pdf;
  const auto link = [](const std::string& entries) {
    return "<< /Subtype /Link /Rect [0 0 1 1] " + entries + " >>";
  };
  // The index counts the whole array, null and other kinds included, so the link with /F 4 is
  // number 4 and the plain one number 5.
  pdf.AddPage("", "",
              "/Annots [null << /Rect [0 0 1 1] >> " + link("/F 2") + link("/F 32") + link("/F 4") +
                  link("") + "<< /Subtype /Text /Rect [0 0 1 1] >>]");
  test::TestDocument document(ctx, pdf);
  std::vector<int32_t> found;
  test::RunOnFiber(ctx, [&] {
    ForEachLink(document, 0, [&](const LinkRecord& record) {
      found.push_back(record.index);
      return true;
    });
  });
  EXPECT_EQ(found, (std::vector<int32_t>{4, 5}));
}

}  // namespace
}  // namespace qv::pdf::viewer
