/*
 * Compares the fast, sampled coverage of AccumulateCoverage with the exact sweep that Fill runs,
 * and checks when a bounded ScanConverter gives up. Accumulate returns one byte per pixel of a
 * box, which the tests compare pixel by pixel through LargestDifference and as a whole through
 * Area. Random shapes come from generators with fixed seeds, so a failing round can be repeated.
 */
#include "im/area_accumulator.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "im/path_testing.h"
#include "support/test_context.h"

namespace qv::im {
namespace {

std::vector<uint8_t> Accumulate(AppContext& ctx, PathRange path, const IntRect& box, const Matrix& matrix = {}) {
  // The cast comes before the product, so the size is not computed in 32 bits.
  std::vector<uint8_t> bytes(static_cast<size_t>(box.Width()) * box.Height());
  AccumulateCoverage(ctx, path, matrix, box, bytes);
  return bytes;
}

/// What sampling four lines in each row can miss of a pixel that an edge cuts, with a corner in it.
constexpr int kSampling = 255 / 4;

// Both lists must cover the same box, as only the length of the first is looked at. The bytes are
// subtracted as ints, so 10 - 20 is -10 and does not wrap around.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// The sum is in pixels: a byte of 255 counts as 1 and one of 51 as 0.2.
double Area(const std::vector<uint8_t>& bytes) {
  double area = 0;
  for (const uint8_t byte : bytes) area += byte / 255.0;
  return area;
}

TEST(AreaAccumulator, CoversWhatTheExactSweepDoesUpToItsSampling) {
  test::TestContext ctx;
  std::mt19937 random(7);
  // Cells are 5 wide, so these offsets keep each triangle inside its own. Cells also begin on
  // whole pixels, so no pixel is shared by two triangles.
  std::uniform_real_distribution<double> offset(0.2, 4.8);
  constexpr IntRect kBox = {0, 0, 30, 30};
  for (int round = 0; round < 20; ++round) {
    // A triangle of either turn in each cell of a grid, and edges beyond the box.
    TestPath path(ctx);
    for (int cell = 0; cell < 25; ++cell) {
      const Vector2 corner = {5.0 * (cell % 5), 5.0 * (cell / 5)};
      std::vector<Vector2> triangle = {corner + Vector2{offset(random), offset(random)},
                                       corner + Vector2{offset(random), offset(random)},
                                       corner + Vector2{offset(random), offset(random)}};
      // Exchanging two corners reverses the winding and keeps the shape.
      if (random() % 2) std::swap(triangle[0], triangle[1]);
      path.Polyline(triangle).Close();
    }
    // Lies below the grid, which ends at 25, and starts left of the box. The part outside must not
    // be lost, as it decides the coverage at the box's left edge.
    path.Polyline({{-5, 26}, {2.5, 26.5}, {2.5, 28}, {-5, 29}}).Close();
    const Coverage exact = Fill(ctx, path, kBox);
    EXPECT_LE(LargestDifference(Accumulate(ctx, path, kBox), exact.bytes), kSampling) << round;
    // Single pixels may be off by a quarter, but over the whole box the errors have to cancel out.
    EXPECT_NEAR(Area(Accumulate(ctx, path, kBox)), exact.Area(), 0.5) << round;
  }
}

TEST(AreaAccumulator, CoversOverlappingCopiesOfAContourAsOneAndCurvesAsClosely) {
  test::TestContext ctx;
  constexpr IntRect kBox = {0, 0, 20, 20};
  TestPath one(ctx);
  one.Circle({9.6, 10.3}, 7.2);
  TestPath many(ctx);
  for (int copy = 0; copy < 50; ++copy) many.Circle({9.6, 10.3}, 7.2);
  const std::vector<uint8_t> coverage = Accumulate(ctx, many, kBox);
  // Fifty layers must give exactly the bytes of one. If coverage added up per contour, the partly
  // covered pixels along the rim would become full.
  EXPECT_EQ(coverage, Accumulate(ctx, one, kBox));
  EXPECT_LE(LargestDifference(coverage, Fill(ctx, one, kBox).bytes), kSampling);
  EXPECT_NEAR(Area(coverage), std::numbers::pi * 7.2 * 7.2, 1.0);
  // Moved by 1, the circle spans 10.6 ± 7.2 across and 10.3 ± 7.2 down, that is 3.4 to 17.8 and
  // 3.1 to 17.5, rounded outwards to whole pixels.
  EXPECT_EQ(AccumulatedBounds(many, Matrix::Translation(1_fx, 0_fx), kBox), (IntRect{3, 3, 18, 18}));
}

TEST(ScanConverter, ABoundedSweepGivesUpOnlyWhereEdgesPassEachOtherFarMoreThanTheirNumber) {
  test::TestContext ctx;
  constexpr IntRect kBox = {-200, -200, 200, 200};
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(0, 40);
  TestPath stack(ctx), scribble(ctx), ordinary(ctx);
  for (int copy = 0; copy < 2500; ++copy) {
    // The remainders give 35 different offsets, so about 70 squares share each position and their
    // edges cross those of the others near every corner.
    const Vector2 offset = {copy % 7 * 0.1, copy % 5 * 0.1};
    stack.Polyline({offset, offset + Vector2{0, 30}, offset + Vector2{30, 30}, offset + Vector2{30, 0}}).Close();
  }
  scribble.Move({coordinate(random), coordinate(random)});
  for (int i = 0; i < 10'000; ++i) scribble.Line({coordinate(random), coordinate(random)});
  // Some thousands of edges that do not meet, as a large glyph has.
  for (int i = 0; i < 400; ++i) ordinary.Circle({10.0 * (i % 20), 10.0 * (i / 20)}, 4.5);

  // Returns the error that a complete sweep raises, or nothing. Construction and all rows run
  // inside Try, since the limit may be reached at any of them, and the frame releases the arena in
  // either case.
  const auto error_of = [&](PathRange path, bool bounded) {
    return Try(ctx, [&] {
      const TransientHeap::Frame frame(ctx.Arena());
      ScanConverter converter(ctx, path, kBox, Matrix::Scale(0.5_fx, 0.5_fx), FillRule::NonZero, bounded);
      for (int32_t y = converter.Bounds().y0; y < converter.Bounds().y1; ++y) converter.ScanRow(y);
    });
  };
  EXPECT_EQ(error_of(stack, true), RuntimeCode::LimitExceeded);
  EXPECT_EQ(error_of(scribble, true), RuntimeCode::LimitExceeded);
  EXPECT_EQ(error_of(ordinary, true), std::nullopt);
  // The same stack passes without the bound, so it is the bound and not the path itself that stops
  // the sweep.
  EXPECT_EQ(error_of(stack, false), std::nullopt);
}

}  // namespace
}  // namespace qv::im
