/*
 * Tests clipping by painting through clip paths and measuring what arrives. Many tests append
 * kFlood, a rectangle larger than the page, so that the ink on the picture is the clip itself:
 * InkBounds gives its extent and Ink its summed coverage. Others compare pixels with those of a
 * plain fill or of each clip alone.
 */
#include "support/drawing.h"

namespace qv::test {
namespace {

using Clipping = DrawingTest;

const std::string kFlood = " -500 -500 1000 1000 re f ";

TEST_F(Clipping, LetsThroughEveryPixelThatAllItsPathsTouch) {
  // Upright edges let whole pixels through: 10.7 to 20.3 touches pixels 10 to 20, so 11 * 11 =
  // 121. W* leaves a hole of 100 in the 1600, and a clip outlasts EMC but not Q.
  const struct {
    std::string content;
    IntRect bounds;
    double area;
  } cases[] = {
      {"10.7 10.7 9.6 9.6 re W n", {10, 10, 21, 21}, 121},
      {"0 1 -1 0 50 0 cm 10 10 20 5 re W n", {35, 10, 40, 30}, 100},
      {"0 0 m 20 0 l 0 20 l W n", {0, 0, 20, 20}, 200},
      {"10 10 40 40 re 20 20 10 10 re W n", {10, 10, 50, 50}, 1600},
      {"10 10 40 40 re 20 20 10 10 re W* n", {10, 10, 50, 50}, 1500},
      {"0 0 50 50 re W n /Tag BMC 30 0 50 50 re W n EMC 0 40 99 50 re W n", {30, 40, 50, 50}, 200},
      {"0 0 50 50 re W n 2 0 0 2 0 0 cm 20 20 50 50 re W n", {40, 40, 50, 50}, 100},
      {"q 0 0 5 5 re W n Q", {0, 0, 100, 100}, 10000},
      {"200 200 9 9 re W n", {}, 0},
      {"10 10 0 50 re W n", {}, 0},
      {"0 0 9 9 re W n 50 50 9 9 re W n", {}, 0},
  };
  for (const auto& [content, bounds, area] : cases) {
    const Picture picture = Paint(content + kFlood);
    EXPECT_EQ(picture.InkBounds(), bounds) << content;
    // The pixels that a slanted edge cuts in half are let through by half.
    EXPECT_NEAR(picture.Ink(), area, 0.1) << content;
  }
}

/// A square of 40 points, turned by 30 degrees about the middle of the page.
const std::string kTurnedSquare = " q 0.866025 0.5 -0.5 0.866025 50 50 cm -20 -20 40 40 re ";

TEST_F(Clipping, WeighsThePixelsAtItsEdgeByTheirCoverage) {
  const DrawingOptions twice{.scale = 2_fx};
  const Picture clipped = Paint(kTurnedSquare + "W n" + kFlood + "Q", "", twice);
  const Picture filled = Paint(kTurnedSquare + "f Q", "", twice);
  int partial = 0;
  for (const im::DeviceColor pixel : clipped.pixels) partial += pixel != kWhite && pixel != kBlack;
  // Each side of 80 pixels at 30 degrees passes through about 80 (cos 30 + sin 30) = 109 pixels, of which
  // a few are cut too little to show.
  EXPECT_GT(partial, 4 * 95);
  EXPECT_NEAR(clipped.Ink(), 80 * 80, 80 * 80 * 0.002);
  EXPECT_LE(LargestDifference(clipped, filled), 1);
}

// Two turned squares that overlap, by 30 and by -45 degrees.
const std::string kFirstClip = " 42.679 22.679 m 77.321 42.679 l 57.321 77.321 l 22.679 57.321 l h W n ";
const std::string kSecondClip = " 6.716 60 m 35 31.716 l 63.284 60 l 35 88.284 l h W n ";

TEST_F(Clipping, MultipliesTheCoverageOfNestedClips) {
  const std::string& first = kFirstClip;
  const std::string& second = kSecondClip;
  const DrawingOptions twice{.scale = 2_fx};
  // The flood is black on white, so red 255 means no coverage and red 0 means full coverage.
  const auto coverage = [](const Picture& picture, size_t i) { return 1 - picture.pixels[i].red / 255.0; };
  const Picture alone[] = {Paint(first + kFlood, "", twice), Paint(second + kFlood, "", twice)};
  // The clips share a state, or the second sits inside q, in either order. The product is the
  // same: half of a half is 0.25.
  for (const std::string& content : {first + second + kFlood, first + "q" + second + kFlood + "Q",
                                     second + "q" + first + kFlood + "Q"}) {
    const Picture both = Paint(content, "", twice);
    int partial = 0;
    for (size_t i = 0; i < both.pixels.size(); ++i) {
      const double expected = coverage(alone[0], i) * coverage(alone[1], i);
      ASSERT_NEAR(coverage(both, i), expected, 1.5 / 255) << content << " at " << i;
      partial += expected > 0 && expected < 1;
    }
    EXPECT_GT(partial, 100) << content;
  }
}

TEST_F(Clipping, WeighsItsEdgesWhateverAllocationFails) {
  // Blue goes through both clips and, after Q, gray through the first alone, so the sweep also
  // covers going back to the outer clip.
  EXPECT_GT(SweepDrawing(File(kFirstClip + "q" + kSecondClip + "0 0 1 rg" + kFlood + "Q 0.5 g" + kFlood)), 10);
}

TEST_F(Clipping, PaintsItsOwnPathBeforeItClips) {
  // The stroke is 4 wide and reaches from 18 to 42, since its own path does not clip it yet. The
  // red that follows is held to 20 to 40 and leaves a black rim.
  const Picture picture = Paint("0 0 90 90 re W n 4 w 20 20 20 20 re W S 1 0 0 rg" + kFlood);
  EXPECT_EQ(picture.InkBounds(), (IntRect{18, 18, 42, 42}));
  EXPECT_EQ(picture.At(19, 30), kBlack);
  EXPECT_EQ(picture.At(20, 30), kRed);
}

TEST_F(Clipping, EndsWithTheFormThatSetIt) {
  const PdfRef form = pdf.AddStream("/Subtype /Form /BBox [0 0 9 9]", "0 0 5 5 re W n");
  // The form's clip of 5 by 5 is gone after Do, so the flood covers all 100 * 100 pixels.
  EXPECT_EQ(Paint("/X Do" + kFlood, "/XObject << /X " + form + " >>").Ink(), 10000);
}

TEST_F(Clipping, NestsHundredsDeep) {
  for (const int depth : {200, 400}) {
    std::string content;
    // The triangle and the square share a triangle with legs of 20 and an area of 200: 190 whole
    // pixels, and 20 halves that add up to the 10 that get lost.
    for (int level = 0; level < depth; ++level)
      content += level % 2 ? "q 10 10 80 80 re W n " : "q 0 0 m 40 0 l 0 40 l W n ";
    // The half-covered pixels of the slanted edge, let through by half at each level, fade away.
    EXPECT_NEAR(Paint(content + kFlood).Ink(), 190, 0.1) << depth;
  }
}

}  // namespace
}  // namespace qv::test
