/*
 * Draws short pieces of page content and checks fills, strokes and colours against values that can
 * be worked out by hand. Where the picture is enough a test calls Paint and sums its ink or
 * samples a pixel; where marks, events or an error matter it calls Draw, which returns them beside
 * the picture. The stroke tests also push long paths through the cutting into pieces, and the
 * colour tests share one set of colour spaces.
 */
#include <cmath>
#include <numbers>

#include "pdf/render/stroke_pieces.h"
#include "support/drawing.h"

namespace qv::test {
namespace {

using namespace pdf::render;
using PathDrawing = DrawingTest;
using Events = std::vector<DisplayEvent>;

TEST_F(PathDrawing, InkMatchesClosedForms) {
  constexpr double kPi = std::numbers::pi;
  const struct {
    const char* content;
    double area;
  } cases[] = {
      {"10.25 10.5 30.5 20 re f", 610},
      {"10 10 m 90 10 l 10 50 l f", 1600},
      {"10 10 60 60 re 20 20 20 20 re f", 3600},
      {"10 10 60 60 re 20 20 20 20 re f*", 3200},
      {"0.6 0.8 -0.8 0.6 50 10 cm 0 0 30 20 re f", 600},
      {"-50 -50 70 80 re f", 600},
      {"4 w 10 50 m 90 50 l S", 320},
      {"4 w 2 J 10 50 m 90 50 l S", 336},
      {"10 w 1 J 20 50 m 80 50 l S", 600 + 25 * kPi},
      {"4 w 20 20 40 40 re S", 44 * 44 - 36 * 36},
      {"4 w 2 j 20 20 40 40 re S", 44 * 44 - 36 * 36 - 8},
      {"4 w [6 4] 0 d 10 50 m 90 50 l S", 192},
      {"1 0 0 3 0 0 cm 2 w 10 10 m 90 10 l S", 480},
      {"/Round gs 20 50 m 80 50 l S", 600 + 25 * kPi},
      {"10 w 1 J /OutOfRange gs 20 50 m 80 50 l S", 600 + 25 * kPi},
      {"0 w 10 50.5 m 90 50.5 l S", 20},
      {"0 w 50.5 10 m 50.5 90 l S", 20},
      // Under a matrix that squeezes one direction, the thinnest line is a quarter of a pixel either way, and
      // a line that is wider than that in one direction keeps its width there.
      {"0.5 0 0 0.03125 0 0 cm 0 w 101 320 m 101 2880 l S", 20},
      {"0.5 0 0 0.03125 0 0 cm 0 w 20 1616 m 180 1616 l S", 20},
      {"0.5 0 0 0.03125 0 0 cm 1 w 101 320 m 101 2880 l S", 40},
      {"0.5 0 0 0.03125 0 0 cm 1 w 20 1616 m 180 1616 l S", 20},
      {"0.5 0 0 0.03125 0 0 cm 16 w 101 320 m 101 2880 l S", 640},
      {"0.5 0 0 0.03125 0 0 cm 16 w 20 1616 m 180 1616 l S", 40},
      {"1 0 2 1 -101 0 cm 0 w 10 50.5 m 90 50.5 l S", 20},
      {"1 0 2 1 -101 0 cm 0 w 131.5 10 m -28.5 90 l S", 20},
      {"0.5 0 0 0.03125 0 0 cm 0 w [640 640] 0 d 101 320 m 101 2880 l S", 10},
      {"10 w 1 M 10 -4 m 90 -4 l S", 80},
      {"3000 0 0 3000 -29995 -29995 cm 9 9 1 1 re f", 25},
      {"q 0 0 0 0 0 0 cm 0 0 9 9 re f Q 0 0 5 5 re f", 25},
  };
  for (const auto& [content, area] : cases) {
    // The negative width and the unknown cap and join in /OutOfRange must leave the earlier `10 w
    // 1 J` in force.
    EXPECT_NEAR(
        Paint(content, "/ExtGState << /Round << /LW 10 /LC 1 >> /OutOfRange << /LW -3 /LC 3 /LJ 9 >> >>")
            .Ink(),
        area, 0.5 + area / 200)
        << content;
  }
}

TEST_F(PathDrawing, StrokesACurveOfAnyLengthWithinTheBudget) {
  // Forty lines to and fro, half a point wide, of 6,400 steps each.
  std::string content = "0.0125 0 0 0.0125 10 10.5 cm 40 w 0 0 m ";
  // The scale of 0.0125 makes 6400 units 80 points and the step of 160 two points. Odd lines run
  // backwards, so that 39 short links join the 40 lines into one path.
  for (int y = 0; y < 6400; y += 160) {
    const std::string rest = " " + std::to_string(y) + " l ";
    for (int x = 0; x <= 6400; ++x) content += std::to_string(y % 320 == 0 ? x : 6400 - x) + rest;
  }
  EXPECT_NEAR(Paint(content + "S").Ink(), (40 * 80 + 39 * 2) * 0.5, 16);
}

TEST_F(PathDrawing, KeepsEveryJoinOfAStrokeThatIsCutIntoPieces) {
  // Each corner in turn is the last point of the first piece, and the other sides are lines and curves.
  const Picture frame = Paint("10 w 20 20 60 60 re S");
  // One more step moves the cut one point along the path. The curve's control points lie on the
  // side x = 80, so it draws a straight side.
  for (size_t steps = kPointsPerStrokePiece - 6; steps <= kPointsPerStrokePiece; ++steps) {
    std::string content = "10 w 20 20 m ";
    for (size_t i = 1; i <= steps; ++i) content += std::to_string(20 + 60.0 * i / steps) + " 20 l ";
    const Picture picture = Paint(content + "80 40 80 60 80 80 c 20 80 l s");
    EXPECT_LE(LargestDifference(picture, frame), 1) << steps;
  }
}

TEST_F(PathDrawing, StrokesOverItsFillAsOneMark) {
  const Drawing drawing = Draw("1 0 0 rg 0 0 1 RG 4 w 20 20 40 40 re B");
  EXPECT_EQ(drawing.picture.At(40, 40), kRed);
  EXPECT_EQ(drawing.picture.At(21, 40), kBlue);
  EXPECT_EQ(drawing.painted, (std::vector<IntRect>{{18, 18, 62, 62}}));
}

TEST_F(PathDrawing, ReportsEveryMarkWithinItsClip) {
  const Drawing drawing = Draw("0 0 9 9 re n 200 200 9 9 re f 0 0 50 50 re W n 40 40 30 30 re f");
  EXPECT_EQ(drawing.marks, 2);
  EXPECT_EQ(drawing.painted, (std::vector<IntRect>{{}, {40, 40, 50, 50}}));
}

// The first two subpaths cross at (20, 50) and are blended one after the other, which leaves 255 /
// 4, about 64. The third crosses itself at (80, 50) within one subpath and is blended once, which
// leaves 128.
TEST_F(PathDrawing, AppliesAlphaOnceForEachSubpath) {
  const Picture picture = Paint("/G gs 10 w 0 50 m 40 50 l 20 30 m 20 70 l 60 50 m 99 50 l 80 70 l 80 30 l S",
                                "/ExtGState << /G << /CA 0.5 >> >>");
  EXPECT_NEAR(picture.At(5, 50).red, 128, 1);
  EXPECT_NEAR(picture.At(20, 50).red, 64, 1);
  EXPECT_NEAR(picture.At(80, 50).red, 128, 1);
}

TEST_F(PathDrawing, ReportsTransparencyThatItOnlyApproximates) {
  const std::pair<std::string, Events> cases[] = {
      {"/ca 0.5", {kConstantAlphaEvent, kConstantAlphaEvent}},
      {"/CA 0.5", {}},
      {"/BM [/Hue /Multiply]", {kBlendModeEvent, kBlendModeEvent}},
      {"/BM /Hue", {}},
      {"/SMask << /S /Alpha >>", {kSoftMaskEvent}},
      {"/SMask /None", {}},
  };
  // With two fills, alpha and blend mode are reported once for each fill, but the soft mask once
  // in all.
  for (const auto& [entries, events] : cases) {
    const Drawing drawing =
        Draw("/G gs 0 0 9 9 re f 20 0 9 9 re f", "/ExtGState << /G << " + entries + " >> >>");
    EXPECT_EQ(drawing.events, events) << entries;
    EXPECT_NEAR(drawing.picture.At(4, 4).red, entries == "/ca 0.5" ? 128 : 0, 1) << entries;
  }
}

// Tint 0 of /Nothing would be black through its alternate space, so a white result shows that
// nothing was painted.
constexpr const char* kSpaces = R"(/ColorSpace <<
    /Nothing [/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]
    /Ink [/Separation /Ink /DeviceRGB << /FunctionType 2 /Domain [0 1] /N 1 /C0 [1 1 1] /C1 [0 1 0] >>]
    /Tinted [/Pattern /DeviceRGB] >>)";

// Choosing a space resets the colour, so red becomes black after `/DeviceRGB cs`. Of surplus
// operands the last ones count: `1 1 0 0 1 sc` is blue. A missing pattern paints nothing, unless
// its space carries an underlying colour to fall back on.
TEST_F(PathDrawing, ResolvesColours) {
  const std::pair<std::string, im::DeviceColor> cases[] = {
      {"", kBlack},
      {"1 0 0 rg /DeviceRGB cs", kBlack},
      {"/DeviceRGB cs 1 1 0 0 1 sc", kBlue},
      {"1 0 0 rg q 0 1 0 rg 0 0 9 9 re f Q", kRed},
      {"/Ink cs", kGreen},
      {"/Nothing cs 0 scn", kWhite},
      {"/Pattern cs", kWhite},
      {"/Pattern cs /Missing scn", kWhite},
      {"/Tinted cs 1 0 0 /Missing scn", kRed},
  };
  for (const auto& [content, color] : cases) {
    EXPECT_EQ(Paint(content + " 0 0 9 9 re f", kSpaces).At(4, 4), color) << content;
  }
}

TEST_F(PathDrawing, BadColourEndsTheDrawing) {
  for (const std::string content :
       {"/DeviceRGB cs 1 0 sc", "/DeviceRGB cs 1 0 0 /P scn", "/Tinted cs 1 0 0 scn", "/Unknown cs"}) {
    const Drawing drawing = Draw("0 0 5 5 re f " + content + " 20 20 5 5 re f", kSpaces);
    EXPECT_EQ(drawing.error, RuntimeCode::Malformed) << content;
    // 25 is the 5 by 5 square before the fault; the one after it must be absent.
    EXPECT_EQ(drawing.picture.Ink(), 25) << content;
  }
}

}  // namespace
}  // namespace qv::test
