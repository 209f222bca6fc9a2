/*
 * Spells paths as short strings, builds them point by point on a transient heap, and checks which
 * ones are recognised as a single upright rectangle and which pixel bounds come back.
 */
#include "pdf/render/rect_path.h"

#include <gtest/gtest.h>

#include "runtime/transient_heap.h"
#include "support/test_context.h"

namespace qv::pdf::render {
namespace {

TEST(RectPath, FindsOnlyOneUprightRectangle) {
  test::TestContext ctx;
  TransientHeap heap(ctx);
  // A digit is a line to that corner, a letter from 'a' a move to it, and 'z' a close.
  const FixedPoint corners[] = {
      {1.5_fx, 2_fx}, {10.25_fx, 2_fx}, {10.25_fx, 8_fx}, {1.5_fx, 8_fx}, {4_fx, 4_fx}};
  const auto find = [&](std::string_view text, const Matrix& matrix = {}) {
    PathPoints points(heap, 3);
    for (const char c : text) {
      // 'z' has to be tested first, since it also satisfies `c >= 'a'` and would index far past
      // the five corners.
      if (c == 'z') {
        AppendPathPoint(points, PathCode::Close);
      } else {
        AppendPathPoint(points, c >= 'a' ? PathCode::MoveTo : PathCode::LineTo,
                        corners[c - (c >= 'a' ? 'a' : '0')]);
      }
    }
    return IsAxisAlignedRectPath(matrix, points.All());
  };
  for (const char* text : {"a123", "a123z", "a3210", "ea1230zee", "c103z"}) {
    // Bounds are rounded outwards: 1.5 to 1 and 10.25 to 11. Stray moves before and after the
    // rectangle are ignored, and either direction and any starting corner will do.
    EXPECT_EQ(find(text), (IntRect{1, 2, 11, 8})) << text;
  }
  for (const char* text : {"", "a", "a12z", "a1234", "a213z", "a143z", "a110z", "a123za123z", "0123"}) {
    EXPECT_EQ(find(text), std::nullopt) << text;
  }
  // A quarter turn maps (x, y) to (-y, x), so it stays upright.
  EXPECT_EQ(find("a123z", Matrix{0_fx, 1_fx, -1_fx, 0_fx, 0_fx, 0_fx}), (IntRect{-8, 1, -2, 11}));
  EXPECT_EQ(find("a123z", Matrix{0.7_fx, 0.7_fx, -0.7_fx, 0.7_fx, 0_fx, 0_fx}), std::nullopt);
  // 30000 * 1.5 = 45000 does not fit a 16.16 number.
  EXPECT_EQ(find("a123z", Matrix{30000_fx, 0_fx, 0_fx, 1_fx, 0_fx, 0_fx}), std::nullopt);
}

}  // namespace
}  // namespace qv::pdf::render
