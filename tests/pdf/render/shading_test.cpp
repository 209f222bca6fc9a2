/*
 * Paints small pages with axial and radial shadings and checks pixels, bounds, events and error
 * codes against worked-out values. The string helpers put one shading into the resources twice,
 * for the sh operator and for a pattern, and the content stream picks which is used. Where a ramp
 * runs from red to blue, a pixel's colour tells its parameter t. Colours are sampled at pixel
 * centres, hence the halves in the expected values.
 */
#include "support/drawing.h"

namespace qv::test {
namespace {

using im::DeviceColor;

// /N 1 makes the result linear in t. The ends may hold one number or several, so this serves both
// as a single function and as a member of an array.
std::string Ramp(const std::string& from, const std::string& to) {
  return "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [" + from + "] /C1 [" + to + "] >> ";
}

const std::string kAxial = "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 80 0] ";
const std::string kRedToBlue = "/Function " + Ramp("1 0 0", "0 0 1");
const std::string kFillPage = "/Pattern cs /P scn 0 0 100 100 re f";

/// The resources in which /S is this shading, and /P a pattern of it.
std::string Shading(const std::string& entries, const std::string& pattern_entries = "") {
  return "/Shading << /S << " + entries + " >> >> /Pattern << /P << /PatternType 2 " + pattern_entries +
         " /Shading << " + entries + " >> >> >>";
}

void ExpectRedToBlue(DeviceColor color, double t) {
  EXPECT_NEAR(color.red, 255 * (1 - t), 2) << t;
  EXPECT_EQ(color.green, 0);
  EXPECT_NEAR(color.blue, 255 * t, 2) << t;
}

using Shadings = DrawingTest;

TEST_F(Shadings, AnAxialOneFillsTheClipOverItsDomain) {
  const Drawing drawing = Draw("0 40 100 20 re W n /S sh",
                               Shading(kAxial + kRedToBlue + "/Domain [0.2 0.8] /Extend [false true]"));
  EXPECT_EQ(drawing.picture.InkBounds(), (IntRect{20, 40, 100, 60}));
  // Along the axis t is 0.2 + 0.6 * (x + 0.5 - 20) / 60, which comes to (x + 0.5) / 100: pixel 50
  // has 0.505.
  for (const int x : {20, 50, 79}) ExpectRedToBlue(drawing.picture.At(x, 50), (x + 0.5) / 100);
  ExpectRedToBlue(drawing.picture.At(95, 50), 0.8);
  // The part of the clip before the axis counts as painted, though it gets no colour.
  EXPECT_EQ(drawing.painted, (std::vector<IntRect>{{0, 40, 100, 60}}));
}

TEST_F(Shadings, ARadialOneRunsFromCircleToCircle) {
  const std::string functions = "/Function [" + Ramp("1", "0") + Ramp("0", "0") + Ramp("0", "1") + "]";
  const Picture picture = Paint(
      "/S sh",
      Shading("/ShadingType 3 /ColorSpace /DeviceRGB /Coords [50.5 40.5 10 50.5 40.5 30] " + functions));
  EXPECT_EQ(picture.At(50, 40), kWhite);
  // This pixel's centre is 15 from the centre of both circles, so t is (15 - 10) / 20 = 0.25.
  ExpectRedToBlue(picture.At(65, 40), 0.25);
  ExpectRedToBlue(picture.At(50, 65), 0.75);
  EXPECT_EQ(picture.At(50, 75), kWhite);
}

TEST_F(Shadings, APatternHasItsOwnMatrixAndABackground) {
  // The matrix swaps the axes: the ramp runs upwards, and the 90 by 50 box stands 50 wide and 90
  // high. The cm that triples the page must not reach the pattern, or the bounds would grow.
  const std::string resources =
      Shading(kAxial + kRedToBlue + "/Background [0 1 0] /BBox [0 0 90 50]", "/Matrix [0 1 1 0 0 0]");
  const Picture picture = Paint("3 0 0 3 0 0 cm " + kFillPage, resources);
  EXPECT_EQ(picture.InkBounds(), (IntRect{0, 0, 50, 90}));
  EXPECT_EQ(picture.At(10, 10), kGreen);
  ExpectRedToBlue(picture.At(10, 34), 14.5 / 60);
  // Under sh neither the pattern's matrix nor the background applies, so the ink begins at 20 with
  // the axis.
  EXPECT_EQ(Paint("/S sh", resources).InkBounds(), (IntRect{20, 0, 80, 50}));
}

TEST_F(Shadings, TakeTheConstantAlphaAsFillsDo) {
  const std::string backdrop = "0 0 1 rg 0 0 100 100 re f ";
  const std::string resources =
      Shading(kAxial + "/Function " + Ramp("1 0 0", "1 0 0") + "/Extend [true true]") +
      " /ExtGState << /A << /ca 0.25 >> /Opaque << /ca 1 >> >>";
  // Both ends of the ramp are the same red, so a plain fill under the same state gives the picture
  // to match.
  for (const std::string alpha : {"/A", "/Opaque"}) {
    const Picture twin = Paint(backdrop + alpha + " gs 1 0 0 rg 0 0 100 100 re f", resources);
    for (const std::string& use : {std::string("/S sh"), kFillPage}) {
      const Drawing drawing = Draw(backdrop + alpha + " gs " + use, resources);
      EXPECT_LE(LargestDifference(drawing.picture, twin), 1) << alpha << use;
      EXPECT_EQ(drawing.events.size(), alpha == "/A" ? 1u : 0u) << alpha << use;
    }
  }
}

TEST_F(Shadings, WithoutAFunctionTheParameterIsTheOneComponent) {
  const Picture picture =
      Paint("/S sh", Shading("/ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0]"));
  EXPECT_NEAR(picture.At(25, 0).green, 255 * 0.255, 2);
}

TEST_F(Shadings, OtherTypesAreReportedAndPaintNothingOverWhatIsBelow) {
  const std::string below = "0 0 1 rg 10 10 20 20 re f ";
  const Picture expected = Paint(below);
  for (const char* type : {"1", "4", "5", "6", "7"}) {
    const std::string resources = Shading("/ShadingType " + std::string(type));
    for (const std::string& use :
         {std::string("/S sh"), kFillPage, std::string("/Pattern CS /P SCN 9 w 50 50 m 90 90 l S")}) {
      const Drawing drawing = Draw(below + use, resources);
      EXPECT_EQ(LargestDifference(drawing.picture, expected), 0) << type << use;
      EXPECT_EQ(drawing.events, std::vector{pdf::render::kUnsupportedShadingEvent}) << type << use;
    }
  }
  EXPECT_EQ(Draw("/S sh", Shading("/ShadingType 4")).marks, 0);
  // /Coords stands twice here and the first one counts. An axis of no length paints nothing, even
  // with both ends extended.
  const std::string no_axis = "/Coords [9 9 9 9] /Extend [true true] " + kAxial + kRedToBlue;
  EXPECT_EQ(Paint(kFillPage, Shading(no_axis)).Ink(), 0);
}

TEST_F(Shadings, FaultyOnesAreMalformed) {
  // From two inputs dup leaves three values, as many as DeviceRGB needs, so the number of inputs
  // is all that is wrong.
  const std::string two_inputs =
      "/Function " + pdf.AddStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ dup }");
  for (const std::string& entries : {
           std::string("/ShadingType 8"),
           kAxial,
           kAxial + two_inputs,
           kAxial + "/Function " + Ramp("0 0 0 0", "1 1 1 1"),
           kAxial + "/Function [" + Ramp("0", "1") + Ramp("0", "1") + "]",
           kAxial + "/Function [" + Ramp("0", "1") + Ramp("0", "1") + Ramp("0 0", "1 1") + "]",
           kAxial + kRedToBlue + "/Extend true",
           "/Coords [0 0 9] " + kAxial + kRedToBlue,
       }) {
    EXPECT_EQ(Draw("/S sh", Shading(entries)).error, ErrorRecord(RuntimeCode::Malformed)) << entries;
  }
}

}  // namespace
}  // namespace qv::test
