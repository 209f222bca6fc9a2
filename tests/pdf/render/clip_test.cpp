#include "support/drawing.h"

namespace qv::test {
namespace {

using Clipping = DrawingTest;

const std::string kFlood = " -500 -500 1000 1000 re f ";

TEST_F(Clipping, LetsThroughEveryPixelThatAllItsPathsTouch) {
  const struct {
    std::string content;
    IntRect bounds;
    double area;
  } cases[] = {
      {"10.7 10.7 9.6 9.6 re W n", {10, 10, 21, 21}, 121},
      {"0 1 -1 0 50 0 cm 10 10 20 5 re W n", {35, 10, 40, 30}, 100},
      {"0 0 m 20 0 l 0 20 l W n", {0, 0, 20, 20}, 210},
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
    EXPECT_EQ(picture.Ink(), area) << content;
  }
}

TEST_F(Clipping, PaintsItsOwnPathBeforeItClips) {
  const Picture picture = Paint("0 0 90 90 re W n 4 w 20 20 20 20 re W S 1 0 0 rg" + kFlood);
  EXPECT_EQ(picture.InkBounds(), (IntRect{18, 18, 42, 42}));
  EXPECT_EQ(picture.At(19, 30), kBlack);
  EXPECT_EQ(picture.At(20, 30), kRed);
}

TEST_F(Clipping, EndsWithTheFormThatSetIt) {
  const PdfRef form = pdf.AddStream("/Subtype /Form /BBox [0 0 9 9]", "0 0 5 5 re W n");
  EXPECT_EQ(Paint("/X Do" + kFlood, "/XObject << /X " + form + " >>").Ink(), 10000);
}

TEST_F(Clipping, NestsHundredsDeep) {
  for (const int depth : {200, 400}) {
    std::string content;
    for (int level = 0; level < depth; ++level)
      content += level % 2 ? "q 10 10 80 80 re W n " : "q 0 0 m 40 0 l 0 40 l W n ";
    EXPECT_EQ(Paint(content + kFlood).Ink(), 210) << depth;
  }
}

}  // namespace
}  // namespace qv::test
