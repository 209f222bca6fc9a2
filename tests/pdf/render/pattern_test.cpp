/*
 * Fills, strokes and stencils are painted with tiling patterns and compared with the same cells
 * drawn directly, or with the ink that the lattice predicts. The fixture's Pattern adds a cell
 * stream to the document and returns the resources that name it /P, which kFillPage then selects
 * and paints over the page. Other tests cover colour taken from outside, placement, reported
 * events, faults, very dense lattices and failed allocations.
 */
#include "support/drawing.h"

namespace qv::test {
namespace {

const std::string kColored = "/PaintType 1 /TilingType 1 ";
const std::string kUncolored = "/PaintType 2 /TilingType 1 ";
const std::string kLattice = "/BBox [0 0 20 20] /XStep 20 /YStep 20 ";
const std::string kFillPage = "/Pattern cs /P scn 0 0 100 100 re f";

class TilingPatterns : public DrawingTest {
 protected:
  /// The resources in which /P is this pattern, and /Tinted the space for an uncoloured one.
  std::string Pattern(const std::string& entries, std::string_view cell) {
    // The string holds a reference into the fixture's document, so it is of use only with drawings
    // of that document. It ends in a space so that a caller can append more entries.
    return "/ColorSpace << /Tinted [/Pattern /DeviceRGB] >> /Pattern << /P " +
           pdf.AddStream("/PatternType 1 " + entries, cell) + " >> ";
  }

  /// The content that draws the cells one by one.
  static std::string Cells(const std::string& cell, int x_step, int y_step) {
    std::string content;
    // Thirteen by thirteen copies centred on the origin reach past the page on each side, also
    // when the steps are negative or the lattice is turned. With the smallest step, 22, the last
    // column starts at 132.
    for (int y = -6; y <= 6; ++y) {
      for (int x = -6; x <= 6; ++x) {
        content += " q 1 0 0 1 " + std::to_string(x * x_step) + " " + std::to_string(y * y_step) + " cm " +
                   cell + " Q";
      }
    }
    return content;
  }
};

TEST_F(TilingPatterns, EqualTheirCellsDrawnOneByOne) {
  struct Case {
    std::string matrix;
    int x_step;
    int y_step;
  };
  const std::string cell = "1 0 0 rg 0 0 30 15 re f 0 0 1 rg 5 20 10 10 re f";
  // Abutting, with gaps, backwards, overlapping, and turned.
  for (const Case& c :
       {Case{"1 0 0 1 0 0", 30, 30}, Case{"1 0 0 1 7 3", 45, 38}, Case{"1 0 0 1 7 3", -45, -38},
        Case{"1 0 0 1 0 0", 22, 30}, Case{"0.8 0.6 -0.6 0.8 0 0", 35, 40}}) {
    const std::string resources =
        Pattern(kColored + "/BBox [0 0 30 30] /XStep " + std::to_string(c.x_step) + " /YStep " +
                    std::to_string(c.y_step) + " /Matrix [" + c.matrix + "]",
                cell);
    const std::string cells = c.matrix + " cm" + Cells(cell, c.x_step, c.y_step);
    // A small cell is resampled, which softens its edges. A large one is drawn in place.
    const Picture resampled = Paint(kFillPage, resources);
    EXPECT_LE(LargestDifference(resampled, Paint(cells)), 96) << c.matrix << " by " << c.x_step;
    EXPECT_NEAR(resampled.Ink(), Paint(cells).Ink(), 40) << c.matrix << " by " << c.x_step;
    // At five times the scale a 30 unit cell is 150 pixels wide and takes the path that does not
    // resample, hence the much smaller tolerance.
    EXPECT_LE(
        LargestDifference(Paint(kFillPage, resources, {.scale = 5_fx}), Paint(cells, "", {.scale = 5_fx})), 2)
        << c.matrix << " by " << c.x_step;
    // Bands of 13 rows cut through the cells, and must not change a single pixel.
    EXPECT_LE(LargestDifference(Paint(kFillPage, resources, {.band_height = 13}), resampled), 0);
  }
}

TEST_F(TilingPatterns, UncolouredOnesTakeTheCurrentColourForFillsStrokesAndStencils) {
  // The cell's own `0 1 0 rg` must have no effect: the result is red, not green.
  const std::string resources = Pattern(kUncolored + kLattice, "0 1 0 rg 0 0 10 20 re f");
  for (const std::string content :
       {"/Tinted cs 1 0 0 /P scn 0 0 100 100 re f", "/Tinted CS 1 0 0 /P SCN 100 w 0 50 m 100 50 l S",
        "/Tinted cs 1 0 0 /P scn 100 0 0 100 0 0 cm BI /W 1 /H 1 /IM true ID @ EI"}) {
    const Picture picture = Paint(content, resources);
    // The ink covers the left 10 of each 20 units: 45 is 5 into its cell, 55 is 15 into its cell
    // and falls in the gap.
    EXPECT_EQ(picture.At(45, 50), kRed) << content;
    EXPECT_EQ(picture.At(55, 50), kWhite) << content;
  }
}

TEST_F(TilingPatterns, StayWhereTheContentThatSelectedThemPutThem) {
  const std::string pattern = Pattern(kColored + kLattice, "0 0 10 10 re f");
  // The form covers the page, since 40 * 3 - 7 = 113, and its resources are empty, so the pattern
  // can come only from the inherited state. Neither the form's matrix nor the page's `cm` may move
  // the lattice.
  const PdfRef form = pdf.AddStream(
      "/Subtype /Form /BBox [0 0 40 40] /Matrix [3 0 0 3 -7 -7] /Resources << >>", "0 0 100 100 re f");
  const Picture expected = Paint(kFillPage, pattern);
  EXPECT_EQ(Paint("2 0 0 2 -5 -5 cm " + kFillPage, pattern), expected);
  EXPECT_EQ(Paint("/Pattern cs /P scn /F Do", pattern + "/XObject << /F " + form + " >>"), expected);
}

TEST_F(TilingPatterns, ReportTheEventsOfTheirCellsButNotTheMarks) {
  const Drawing drawing =
      Draw(kFillPage, Pattern(kColored + kLattice + "/Resources << /ExtGState << /G << /ca 0.5 >> >> >>",
                              "/G gs 0 0 20 20 re f"));
  // Twenty-five cells cover the page, yet the event appears once and the fill counts as one mark.
  // Half alpha over 100 by 100 gives 5000.
  EXPECT_EQ(drawing.events, std::vector{pdf::render::kConstantAlphaEvent});
  EXPECT_EQ(drawing.marks, 1);
  EXPECT_NEAR(drawing.picture.Ink(), 5000, 40);
}

TEST_F(TilingPatterns, DegenerateOnesPaintNothing) {
  for (const std::string& entries :
       {kLattice + "/Matrix [0 0 0 1 0 0]", std::string("/BBox [0 0 0 20] /XStep 20 /YStep 20")}) {
    EXPECT_EQ(Paint(kFillPage, Pattern(kColored + entries, "0 0 20 20 re f")).Ink(), 0) << entries;
  }
}

TEST_F(TilingPatterns, FaultyOnesEndThePageAndKeepWhatWasDrawn) {
  // The reference is reserved first because the pattern's own resources have to name it.
  const PdfRef cyclic = pdf.Reserve();
  const std::string itself = "/Pattern << /P " + cyclic + " >>";
  pdf.Set(cyclic, StreamSource("/PatternType 1 " + kColored + kLattice + "/Resources << " + itself + " >>",
                               kFillPage));
  const std::pair<std::string, RuntimeCode> cases[] = {
      {Pattern(kColored + "/BBox [0 0 9 9] /XStep 0 /YStep 9", ""), RuntimeCode::Malformed},
      {Pattern(kColored + "/XStep 9 /YStep 9", ""), RuntimeCode::Malformed},
      {Pattern("/PaintType 3 /TilingType 1 " + kLattice, ""), RuntimeCode::Malformed},
      {Pattern("/PaintType 1 /TilingType 4 " + kLattice, ""), RuntimeCode::Malformed},
      {Pattern(kUncolored + kLattice, ""), RuntimeCode::Malformed},
      {Pattern(kColored + kLattice, "/Tinted cs"), RuntimeCode::Malformed},
      {itself, RuntimeCode::StackExhausted},
  };
  // An uncoloured pattern fails here because kFillPage selects the plain /Pattern space, which
  // supplies no colour. The cell with `/Tinted cs` fails because it has no resources of its own,
  // and the page's do not stand in for them.
  for (const auto& [resources, code] : cases) {
    const Drawing drawing = Draw("0 0 5 5 re f " + kFillPage, resources);
    EXPECT_EQ(drawing.error, ErrorRecord(code)) << resources;
    EXPECT_EQ(drawing.picture.Ink(), 25) << resources;
  }
}

TEST_F(TilingPatterns, ALargeBoxWithASmallStepDrawsAllItsCells) {
  // Each cell inks a quarter of its area. Some are smaller than a pixel.
  for (const auto& [entries, cell] :
       {std::pair{"/BBox [0 0 1000 1000] /XStep 4 /YStep 4", "0 0 2 2 re f"},
        std::pair{"/BBox [-300 0 300 300] /XStep 2 /YStep 2", "0 0 1 1 re f"},
        std::pair{"/BBox [0 0 100 100] /XStep 0.5 /YStep 0.5", "0 0 .25 .25 re f"}}) {
    // With a box of 1000 and a step of 4, 250 * 250 cells overlap at each point. The black square
    // that follows shows that the drawing goes on after the pattern.
    const Drawing drawing =
        Draw("/Pattern cs /P scn 20 20 60 60 re f 0 g 0 0 5 5 re f", Pattern(kColored + entries, cell));
    EXPECT_EQ(drawing.error, std::nullopt) << entries;
    EXPECT_NEAR(drawing.picture.Ink({20, 20, 80, 80}), 60 * 60 / 4, 36) << entries;
    EXPECT_EQ(drawing.picture.Ink({0, 0, 5, 5}), 25) << entries;
  }
}

TEST_F(TilingPatterns, FailedAllocationsLeaveNothingBehind) {
  const std::string shading =
      "/Resources << /Shading << /S << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 20 0] /Function "
      "[<< /FunctionType 2 /Domain [0 1] /N 1 >>] >> >> >>";
  // The cell paints a shading with a function, so the sweep reaches further than a plain fill
  // would take it. The lower bound keeps a sweep that returns next to nothing from passing.
  EXPECT_GT(SweepDrawing(File(kFillPage, Pattern(kColored + kLattice + shading, "/S sh"))), 20);
}

}  // namespace
}  // namespace qv::test
