/*
 * Checks the arithmetic behind large layouts: fixed-point numbers and rectangles beyond 32 bits,
 * the scale between two matrices, and the cells along a grid axis.
 */
#include "pdf/viewer/big_coord.h"
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

TEST(BigCoord, KeepsFractionsBeyond32Bits) {
  const BigCoord large = BigCoord(int64_t{1} << 40) + 0.5_fx;
  // 2.5 × (2^40 + 0.5) is 5 × 2^39 + 1.25, and the fraction takes it up to + 2.
  EXPECT_EQ((large * 2.5_fx).Ceiling(), 5 * (int64_t{1} << 39) + 2);
  EXPECT_EQ((-large * 2_fx).Round(), -(int64_t{1} << 41) - 1);
  EXPECT_LT(BigCoord(-0.5_fx), BigCoord(-0.25_fx));

  // Halves go down, 2.5 to 2 and -0.5 to -1, and the least bit more goes up.
  EXPECT_EQ(BigCoord(2.5_fx).Round(), 2);
  EXPECT_EQ(BigCoord(2.5_fx + Fixed16_16::FromRaw(1)).Round(), 3);
  EXPECT_EQ(BigCoord(-0.5_fx).Round(), -1);
  EXPECT_EQ(BigCoord(7_fx).Ceiling(), 7);
}

TEST(BigRect, RoundsAndSaturates) {
  const FixedRect rect = {0.5_fx, 0.5_fx, 10.25_fx, 10_fx};
  EXPECT_EQ(BigRect::Outward(rect), (BigRect{0, 0, 11, 10}));
  EXPECT_EQ(BigRect::Nearest(rect), (BigRect{1, 1, 10, 10}));
  EXPECT_EQ((BigRect{0, 0, 9, 9}.Offset({INT64_MAX - 4, 0}).x1), INT64_MAX);
  // Rectangles that do not meet give an empty one, with x1 raised to x0 = 20 and not left at 9.
  EXPECT_EQ((BigRect{0, 0, 9, 9}.Intersect({20, 2, 30, 4})), (BigRect{20, 2, 20, 4}));
}

TEST(CommonScale, IsZeroForEveryTurn) {
  const Matrix upright = Matrix::Scale(2_fx, -2_fx);
  // Both axes give 3 / 2, and the shift by 9 does not count. Turns and unequal scales give 0.
  EXPECT_EQ(CommonScale(upright, {3_fx, 0_fx, 0_fx, -3_fx, 9_fx, 9_fx}), 1.5_fx);
  EXPECT_EQ(CommonScale(upright, {0_fx, 2_fx, 2_fx, 0_fx}), 0_fx);
  EXPECT_EQ(CommonScale(upright, Matrix::Scale(-2_fx, 2_fx)), 0_fx);
  EXPECT_EQ(CommonScale(upright, Matrix::Scale(2_fx, -4_fx)), 0_fx);
}

TEST(GridAxis, AgreesWithCellsLaidOneByOne) {
  test::TestContext ctx;
  const std::pair<int32_t, int64_t> runs[] = {{3, 10}, {2, 10}, {1, 0}, {4, 25}};
  for (const int64_t room : {0, 301}) {
    GridAxis axis(ctx);
    for (const auto& [count, size] : runs) axis.Append(count, size);
    axis.SpreadOver(room);
    // A size of 0 counts as 1, so the ten cells take 30 + 20 + 1 + 100 = 151, plus 8 for each cell
    // and 6 more.
    ASSERT_EQ(axis.ZoomedSize(), 151 + 10 * 8 + 6);

    int64_t edge = (axis.Extent() - axis.ZoomedSize() + 6) / 2;
    int32_t cell = 0;
    for (const auto& [count, size] : runs) {
      for (int32_t i = 0; i < count; ++i, ++cell) {
        // The outer cells also own the margins: cell 0 reaches back to 0, and the last one on to
        // the full extent.
        EXPECT_EQ(axis.Edge(cell), cell == 0 ? 0 : edge);
        EXPECT_EQ(axis.CellAt(edge), cell);
        edge += std::max<int64_t>(size, 1) + 8;
        EXPECT_EQ(axis.CellAt(edge - 1), cell);
      }
    }
    EXPECT_EQ(axis.Edge(cell), axis.Extent());
    EXPECT_EQ(axis.CellAt(INT64_MAX), cell - 1);
    EXPECT_EQ(axis.CellAt(INT64_MIN), 0);
  }
}

}  // namespace
}  // namespace qv::pdf::viewer
