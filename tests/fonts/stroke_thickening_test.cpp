/*
 * Thickens closed outlines with ThickenStrokes and compares the box of each contour with figures
 * worked out by hand. The tests build a path from squares or a needle, and BoxesOf reduces the
 * result to one box per contour, in path order. The expectations therefore do not depend on how
 * many points the thickening leaves in a contour.
 */
#include "fonts/stroke_thickening.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_context.h"

namespace qv::fonts {
namespace {

using Square = std::array<double, 4>;  // x0, y0, x1, y1

void AddSquare(PathPoints& path, const Square& s, bool anticlockwise) {
  const FixedPoint corners[] = {{Fixed16_16::FromDouble(s[0]), Fixed16_16::FromDouble(s[1])},
                                {Fixed16_16::FromDouble(s[2]), Fixed16_16::FromDouble(s[1])},
                                {Fixed16_16::FromDouble(s[2]), Fixed16_16::FromDouble(s[3])},
                                {Fixed16_16::FromDouble(s[0]), Fixed16_16::FromDouble(s[3])}};
  AppendPathPoint(path, PathCode::MoveTo, corners[0]);
  // Both directions start at corner 0. Going backwards, 4 - i visits corners 3, 2 and 1, which
  // reverses the winding but keeps the shape.
  for (int i = 1; i < 4; ++i) AppendPathPoint(path, PathCode::LineTo, corners[anticlockwise ? i : 4 - i]);
  AppendPathPoint(path, PathCode::Close);
}

/// The box of each contour.
std::vector<Square> BoxesOf(const PathPoints& path) {
  std::vector<Square> boxes;
  for (const PackedPoint point : path) {
    if (point.Code() == PathCode::Close) continue;
    const FixedPoint p = point.Position();
    // The box starts inside out, so the first point sets all four sides. A path has to begin with
    // a MoveTo, or there would be no box to extend.
    if (point.Code() == PathCode::MoveTo) boxes.push_back({1e9, 1e9, -1e9, -1e9});
    Square& box = boxes.back();
    box = {std::min(box[0], p.x.ToDouble()), std::min(box[1], p.y.ToDouble()), std::max(box[2], p.x.ToDouble()),
           std::max(box[3], p.y.ToDouble())};
  }
  return boxes;
}

TEST(StrokeThickening, GrowsInkAndShrinksCountersWhicheverWayTheOutlineWinds) {
  test::TestContext ctx;
  for (const bool anticlockwise : {true, false}) {
    PathPoints path(ctx, 4);
    AddSquare(path, {500, 500, 600, 600}, true);  // Another glyph's, which stays.
    // Only contours from this cursor on are thickened. The outer square grows from 0..100 to
    // -10..110, while the one wound against it is a hole and shrinks from 30..70 to 40..60.
    const PathPoints::Cursor first = path.end();
    AddSquare(path, {0, 0, 100, 100}, anticlockwise);
    AddSquare(path, {30, 30, 70, 70}, !anticlockwise);
    ThickenStrokes(ctx, path, first, 10_fx);
    const std::vector<Square> boxes = BoxesOf(path);
    ASSERT_EQ(boxes.size(), 3u);
    const Square expected[] = {{500, 500, 600, 600}, {-10, -10, 110, 110}, {40, 40, 60, 60}};
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 4; ++j) EXPECT_NEAR(boxes[i][j], expected[i][j], 0.01) << anticlockwise << i << j;
    }
  }
}

TEST(StrokeThickening, KeepsASpikeWithinThreeTimesTheDistance) {
  test::TestContext ctx;
  PathPoints path(ctx, 8);
  // A needle whose tip turns by nearly half a turn.
  AppendPathPoint(path, PathCode::MoveTo, {0_fx, 0_fx});
  // The two long edges meet at an angle of about 0.002, so extending their shifted copies until
  // they cross would put the tip some 10 / 0.001 = 10000 units further out. The limit gives 1000 +
  // 3 * 10.
  AppendPathPoint(path, PathCode::LineTo, {1000_fx, 1_fx});
  AppendPathPoint(path, PathCode::LineTo, {0_fx, 2_fx});
  AppendPathPoint(path, PathCode::Close);
  ThickenStrokes(ctx, path, path.begin(), 10_fx);
  EXPECT_NEAR(BoxesOf(path)[0][2], 1030, 0.5);
}

}  // namespace
}  // namespace qv::fonts
