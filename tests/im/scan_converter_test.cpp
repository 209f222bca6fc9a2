/*
 * Compares the coverage of filled paths with references found by other means: exact intervals for
 * polygons, area formulas for circles and curves, and the same path under another clip or shift.
 * Several tests go through Fill and read bytes or areas, while others drive a converter themselves
 * to see its bounds and runs. The random paths use fixed seeds. The last tests are about extreme
 * coordinates, yielding, aborting and failed allocations.
 */
#include "im/scan_converter.h"

#include <gmock/gmock.h>

#include <numbers>
#include <random>

#include "im/path_testing.h"
#include "support/test_context.h"

namespace qv::im {
namespace {

using Polygons = std::vector<std::vector<Vector2>>;

/// The covered part of each pixel of a row, from exact intervals along 512 lines through it.
std::vector<double> ReferenceRow(const Polygons& polygons, FillRule rule, int y, int width) {
  constexpr int kLines = 512;
  std::vector<double> row(width);
  std::vector<std::pair<double, int>> crossings;
  for (int line = 0; line < kLines; ++line) {
    // Lines run through the middle of their strips, so the strips above and below count evenly.
    const double level = y + (line + 0.5) / kLines;
    crossings.clear();
    for (const auto& polygon : polygons) {
      // Starting from the last point adds the edge that closes the polygon.
      Vector2 a = polygon.back();
      for (Vector2 b : polygon) {
        // A point exactly on the line counts as not above it in y, so a vertex shared by two edges
        // is counted consistently. Level edges never pass, which also keeps the division below
        // from having a zero divisor.
        if ((a.y < level) != (b.y < level)) {
          crossings.emplace_back(a.x + (b.x - a.x) * (level - a.y) / (b.y - a.y), a.y < b.y ? 1 : -1);
        }
        a = b;
      }
    }
    std::ranges::sort(crossings);
    int winding = 0;
    // The last crossing opens no interval, because the winding of closed polygons is back to zero
    // there.
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      if ((rule == FillRule::EvenOdd ? winding & 1 : winding) == 0) continue;
      const double left = std::max(crossings[i].first, 0.0);
      const double right = std::min<double>(crossings[i + 1].first, width);
      for (int x = static_cast<int>(left); left < right && x < right; ++x) {
        // An interval from 1.25 to 3.5 adds 0.75, 1 and 0.5 of a line to pixels 1, 2 and 3.
        row[x] += (std::min(right, x + 1.0) - std::max<double>(left, x)) / kLines;
      }
    }
  }
  return row;
}

/// On a coarse grid, vertices coincide, edges overlap and many lie level.
Polygons RandomPolygons(std::mt19937& random, int contours, double grid) {
  std::uniform_real_distribution<double> coordinate(-3, 13);
  Polygons polygons(contours);
  for (auto& polygon : polygons) {
    polygon.resize(3 + random() % 7);
    for (Vector2& p : polygon) {
      // A grid of 3.25 leaves only six values on each axis, from -3.25 to 13, so coincidences are
      // frequent. Points also fall outside the clip of 10 by 10.
      p = {std::round(coordinate(random) / grid) * grid, std::round(coordinate(random) / grid) * grid};
    }
  }
  return polygons;
}

void AddRandomCurves(TestPath& path, std::mt19937& random, double low, double high) {
  std::uniform_real_distribution<double> coordinate(low, high);
  const auto point = [&] { return Vector2{coordinate(random), coordinate(random)}; };
  path.Move(point());
  for (int i = 0; i < 5; ++i) path.Curve(point(), point(), point()).Line(point());
}

TEST(ScanConverter, GivesTheAreaOfSelfCrossingPolygonsUnderBothRules) {
  test::TestContext ctx;
  std::mt19937 random(1);
  constexpr IntRect kClip = {0, 0, 10, 10};
  for (int round = 0; round < 120; ++round) {
    // The four grids take turns, from one fine enough to make coincidences rare to one that forces
    // them.
    const double grid = std::array{1.0 / 1024, 0.75, 2.0, 3.25}[round % 4];
    const Polygons polygons = RandomPolygons(random, round % 30 == 0 ? 16 : 1 + round % 3, grid);
    const FillRule rule = random() % 2 ? FillRule::EvenOdd : FillRule::NonZero;
    TestPath path(ctx);
    // The contours are left without a Close. The reference joins the last point to the first, so
    // the fill has to do so too.
    for (const auto& polygon : polygons) path.Polyline(polygon);

    const Coverage coverage = Fill(ctx, path, kClip, rule);
    for (int y = 0; y < kClip.y1; ++y) {
      const std::vector<double> expected = ReferenceRow(polygons, rule, y, kClip.x1);
      for (int x = 0; x < kClip.x1; ++x) {
        ASSERT_NEAR(coverage.At(x, y), 255 * expected[x], 1.5)
            << "round " << round << " at " << x << ", " << y;
      }
    }
  }
}

TEST(ScanConverter, CountsTheSteepestEdgeThatCanCrossFromOneColumnToTheNext) {
  // The smallest step of the fixed-point type.
  constexpr double kLeast = 1.0 / Fixed16_16::kOneRaw;
  test::TestContext ctx;
  TestPath path(ctx);
  // The right edge moves from just left of x = 2 to just right of it within one row. The slivers
  // it cuts off are far too small to change a byte, so pixel 1 must be full and pixel 2 empty.
  path.Polyline(std::vector<Vector2>{{0, 0}, {2 - kLeast, 0}, {2 + kLeast, 1}, {0, 1}});
  const Coverage coverage = Fill(ctx, path, {0, 0, 4, 1});
  EXPECT_EQ(coverage.At(1, 0), 255);
  EXPECT_EQ(coverage.At(2, 0), 0);
}

TEST(ScanConverter, APixelDoesNotDependOnTheClipTheRowsAskedForOrAWholeShift) {
  test::TestContext ctx;
  std::mt19937 random(2);
  constexpr IntRect kPart = {13, 21, 40, 47};
  for (int round = 0; round < 100; ++round) {
    TestPath path(ctx);
    AddRandomCurves(path, random, -10, 70);
    const Coverage whole = Fill(ctx, path, {0, 0, 60, 60});
    const Coverage sparse = Fill(ctx, path, kPart, FillRule::NonZero, {}, 7);
    // Clip and path move together by whole pixels, so the bytes must be equal, not just close.
    const Coverage shifted = Fill(ctx, path, OffsetRectSaturating(kPart, -500, -90), FillRule::NonZero,
                                  Matrix::Translation(-500_fx, -90_fx));
    for (int y = kPart.y0; y < kPart.y1; ++y) {
      for (int x = kPart.x0; x < kPart.x1; ++x) {
        ASSERT_EQ(shifted.At(x - 500, y - 90), whole.At(x, y)) << "round " << round;
        // Only rows 21, 28, 35 and 42 were scanned. Their equality shows that passing over rows
        // does not disturb the later ones.
        ASSERT_EQ(sparse.At(x, y), y % 7 == 0 ? whole.At(x, y) : 0) << "round " << round;
      }
    }
  }
}

TEST(ScanConverter, DescribesARowAsRuns) {
  test::TestContext ctx;
  const auto runs_of = [&](double left, double right) {
    TestPath path(ctx);
    path.Polyline({{left, 5}, {right, 5}, {right, 6}, {left, 6}});
    ScanConverter converter(ctx, path, {0, 0, 30, 30}, {}, FillRule::NonZero);
    converter.ScanRow(5);
    std::string text;
    // The letter is picked by the numeric value of the kind, so this depends on the order of the
    // enumerators. The number is the column just after the run.
    for (SpanRun run : converter.Runs())
      text += "EFP"[static_cast<int>(run.kind)] + std::to_string(run.end) + " ";
    return text;
  };
  EXPECT_EQ(runs_of(10, 20), "E10 F20 E2147483647 ");
  // Pixels 10 and 20 are covered in part, so each gets a run of its own.
  EXPECT_EQ(runs_of(10.25, 20.75), "E10 P11 F20 P21 E2147483647 ");
  // The empty run that ends at 0 holds no column, yet it is listed.
  EXPECT_EQ(runs_of(-5, 40), "E0 F30 E2147483647 ");
}

TEST(ActiveEdgeState, TellsTheSideOfAPointAsItsChordThere) {
  // Chords that are level, upright or a point, and heights and columns beyond their ends and on them.
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> coordinate(-6, 6);
  // Multiples of a quarter from -1.5 to 1.5, few enough that points often fall exactly on a chord.
  const auto raw = [&] { return Fixed16_16::FromRaw(coordinate(random) * 0x4000); };
  for (int round = 0; round < 20000; ++round) {
    ActiveEdgeState state;
    state.start = {raw(), raw()};
    // Every fourth chord is upright and every fifth level, so every twentieth is a point.
    state.end = {round % 4 == 0 ? state.start.x : raw(), round % 5 == 0 ? state.start.y : raw()};
    // A level chord is only asked about at its own height.
    const Fixed16_16 y = state.start.y == state.end.y ? state.start.y : raw(), x = raw();
    const Fixed16_16 at = state.ChordXAt(y);
    // Both tests are strict: for a point on the chord, neither holds.
    ASSERT_EQ(state.ChordLeftOf(y, x), at < x) << round;
    ASSERT_EQ(state.ChordRightOf(y, x), at > x) << round;
  }
}

TEST(ScanConverter, PathsWithoutAreaInTheClipHaveNoBounds) {
  test::TestContext ctx;
  // The path may come from a temporary, which lives until the end of the expression that makes the
  // call.
  const auto bounds = [&](PathRange path, IntRect clip = {0, 0, 20, 20}) {
    return ScanConverter(ctx, path, clip, {}, FillRule::NonZero).Bounds();
  };
  EXPECT_EQ(bounds(TestPath(ctx)), IntRect{});
  EXPECT_EQ(bounds(TestPath(ctx).Polyline({{1, 2.5}, {9, 2.5}})), IntRect{});
  // These points would enclose a triangle, but without a Move the lines have no start and must add
  // nothing.
  EXPECT_EQ(bounds(TestPath(ctx).Line({9, 1}).Line({9, 9}).Line({1, 9})), IntRect{});
  EXPECT_EQ(bounds(TestPath(ctx).Circle({50, 10}, 5)), IntRect{});
  EXPECT_EQ(bounds(TestPath(ctx).Circle({10, 10}, 5), {}), IntRect{});
}

TEST(ScanConverter, CirclesHaveTheirAreaLessTheChordsOfEachRow) {
  test::TestContext ctx;
  for (double radius : {3.0, 20.0, 150.0}) {
    TestPath path(ctx);
    path.Circle({160.3, 160.6}, radius);
    // Without a real clip, the bounds that size the bitmap come from the path alone.
    ScanConverter converter(ctx, path, kUnboundedRect, {}, FillRule::NonZero);
    std::vector<uint8_t> bitmap(converter.Bounds().Width() * converter.Bounds().Height());
    RenderCoverageBitmap(converter, bitmap);
    const double area = std::accumulate(bitmap.begin(), bitmap.end(), 0.0) / 255;
    // Chords lie inside the circle and lose some area in each row, so the tolerance grows with the
    // radius, from 1.375 at 3 to 19.75 at 150.
    EXPECT_NEAR(area, std::numbers::pi * radius * radius, 1 + radius / 8);
  }
}

TEST(ScanConverter, AMonotonicCurveKeepsControlPointsThatLieBeyondItsEnds) {
  test::TestContext ctx;
  // x runs evenly from 0 to 90, so the area under the curve is 90 times the mean height of its control
  // points.
  TestPath path(ctx);
  path.Move({0, 0}).Curve({30, 150}, {60, 70}, {90, 120}).Line({90, 0});
  // The expected area is 7650. Holding the control point at 150 down to the end height of 120
  // would lose 675, far more than the tolerance.
  EXPECT_NEAR(Fill(ctx, path, {0, 0, 90, 120}).Area(), 90 * (150 + 70 + 120) / 4.0, 8);
}

TEST(ScanConverter, ExtremeCoordinatesSaturateAndKeepTheirSide) {
  test::TestContext ctx;
  constexpr IntRect kClip = {0, 0, 8, 8};
  const Matrix huge = Matrix::Scale(1000_fx, 1000_fx);
  // The scaled radius of 4,000,000 is far beyond the fixed-point range, yet the circle must still
  // surround all 64 pixels.
  EXPECT_EQ(Fill(ctx, TestPath(ctx).Circle({0, 0}, 4000), kClip, FillRule::NonZero, huge).Area(), 64);
  EXPECT_NEAR(
      Fill(ctx, TestPath(ctx).Polyline({{-32767, -32767}, {32767, 32767}, {-32767, 32767}}), kClip).Area(),
      32, 0.1);

  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    TestPath path(ctx);
    AddRandomCurves(path, random, -40000, 40000);
    // The last two clips straddle the ends of the fixed-point range. Nothing is compared here; the
    // scans only have to finish.
    for (IntRect clip : {kClip, {32760, 32760, 32770, 32770}, {-32770, -32770, -32760, -32760}}) {
      Fill(ctx, path, clip, FillRule::EvenOdd, round % 2 ? huge : Matrix{});
    }
  }
}

TEST(ScanConverter, ALongScanYieldsAndSurvivesAnAbortAndFailedAllocations) {
  test::TestContext ctx;
  std::mt19937 random(4);
  TestPath path(ctx);
  for (int i = 0; i < 40; ++i) AddRandomCurves(path, random, 0, 100);
  const auto scan = [&](int rows) {
    ScanConverter converter(ctx, path, {0, 50, 100, 50 + rows}, {}, FillRule::NonZero);
    for (int y = converter.Bounds().y0; y < converter.Bounds().y1; ++y) converter.ScanRow(y);
  };
  ThreadHandle fiber = test::StartFiber(ctx, [&] { scan(50); });
  for (int turn = 0; turn < 3; ++turn) ctx.Scheduler().Yield();
  // A scan that never yielded would have finished in its first turn.
  EXPECT_TRUE(fiber.IsRunning());
  // Dropping the handle now ends the scan midway.
  fiber.Reset();

  // One row is enough here and keeps the repeated runs short.
  EXPECT_GT(test::SweepAllocations(ctx, [&] { scan(1); }), 10u);
}

}  // namespace
}  // namespace qv::im
