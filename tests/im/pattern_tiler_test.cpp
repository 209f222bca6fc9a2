/*
 * Tiles a small page with patterns whose cell is one red rectangle and checks the pixels against
 * distances worked out with a remainder. Tile floods the page through a callback that draws the
 * cell and counts its calls, so a test can judge both the picture and the work done for it. Other
 * tests look at seams, the raster size planned for a cell, degenerate patterns and failed
 * allocations.
 */
#include "im/pattern_tiler.h"

#include "canvas.h"
#include "im/compositions.h"
#include "im/path_painting.h"
#include "im/raster_geometry.h"

namespace qv::im {
namespace {

constexpr IntRect kPage{-20, -30, 100, 70};
constexpr DeviceColor kRed{255, 0, 0};

/// Tiles a page with a pattern whose content is one red rectangle. Returns how many cells were drawn.
int Tile(AppContext& ctx, Canvas& page, const TilingPattern& pattern, const FixedRect& content) {
  // Declared before the walkers, so it is destroyed after them.
  TransientHeap::Frame frame(ctx.Arena());
  PlaneWalkerGroup walkers(ctx);
  int cells = 0;
  RasterPainter& tiler = MakePatternTiler(
      walkers, kPage, pattern, [&](TransparencyGroup& group, const Matrix& matrix, const IntRect&) {
        FillPathWithColor(ctx, group, PathFromRect(ctx, content).All(), matrix, FillRule::NonZero, kRed);
        ++cells;
      });
  // An uncolored pattern gets its red from a second painter, so both kinds must give the same
  // picture. The count is read only after the flood, because the callback may run during it.
  page.Flood(walkers, pattern.uncolored ? ComposePainter(walkers, kTranslucentLayout, kPage, tiler,
                                                         MakeSolidColorPainter(walkers, kRed))
                                        : tiler);
  return cells;
}

/// How far a point is inside the nearest copy of [low, high] along one axis; negative outside.
double Depth(double at, Fixed16_16 low, Fixed16_16 high, Fixed16_16 step) {
  // The remainder is the signed distance to the centre of the nearest copy. For [2, 12] with step
  // 20, the point 25 is 18 from the centre 7, the remainder is -2, and the depth is 5 - 2 = 3, as
  // 25 lies 3 inside [22, 32]. The sign of the step does not matter.
  return (high - low).ToDouble() / 2 -
         std::abs(std::remainder(at - (low + high).ToDouble() / 2, step.ToDouble()));
}

TEST(PatternTiler, RepeatsACellAtItsSteps) {
  struct Case {
    TilingPattern pattern;
    FixedRect content;
    // The length factor of the matrix, such as 10 for (6, 8), which turns a depth in pattern space
    // into pixels.
    double scale;
  };
  const Case cases[] = {{{{0_fx, 0_fx, 20_fx, 20_fx}, {20_fx, 20_fx}}, {2_fx, 3_fx, 12_fx, 15_fx}, 1},
                        // Gaps between the boxes.
                        {{{5_fx, 5_fx, 15_fx, 15_fx}, {23.3_fx, -17_fx}, RealMatrix(1.5, 0, 0, -1.5, 3, 4)},
                         {5_fx, 5_fx, 15_fx, 15_fx},
                         1.5},
                        // A box that reaches into the next period.
                        {{{0_fx, 0_fx, 40_fx, 40_fx}, {-25_fx, 25_fx}, RealMatrix(0.8, 0.6, -0.6, 0.8)},
                         {20_fx, 20_fx, 35_fx, 35_fx},
                         1},
                        // Too large for a raster.
                        {{{0_fx, 0_fx, 30_fx, 30_fx}, {31_fx, 31_fx}, RealMatrix(6, 8, -8, 6, 30, 10)},
                         {0_fx, 0_fx, 30_fx, 29_fx},
                         10}};
  test::TestContext ctx;
  for (Case c : cases) {
    for (const bool uncolored : {false, true}) {
      c.pattern.uncolored = uncolored;
      Canvas page(ctx, kPage);
      // The limit holds however many copies show: a step of 20 puts some 30 of them on this page
      // of 120 by 100.
      EXPECT_LE(Tile(ctx, page, c.pattern, c.content), 4);
      ForEachPixel(kPage, [&](int32_t x, int32_t y) {
        constexpr double kBlur = 2;
        const Vector2 p = InverseMapping(c.pattern.matrix).MapPixelCentre(x, y);
        const double depth = c.scale * std::min(Depth(p.x, c.content.x0, c.content.x1, c.pattern.step.x),
                                                Depth(p.y, c.content.y0, c.content.y1, c.pattern.step.y));
        // Red is 255 in the paint and in the white page alike, so only green tells them apart. A
        // lower red would mean that something dark was mixed in.
        ASSERT_NEAR(page.ColorAt(x, y).red, 255, 1);
        // Pixels this close to an edge may hold a blend of both colours.
        if (std::abs(depth) < kBlur) return;
        ASSERT_NEAR(page.ColorAt(x, y).green, depth > 0 ? 0 : 255, 1)
            << x << ", " << y << " at scale " << c.scale;
      });
    }
  }
}

TEST(PatternTiler, CellsThatAbutLeaveNoSeam) {
  test::TestContext ctx;
  constexpr FixedRect kBox{0_fx, 0_fx, 7.3_fx, 7.3_fx};
  for (const double scale : {0.1, 1.0, 2.3}) {
    Canvas page(ctx, kPage);
    // The vertical step leaves a gap of 0.001, at most 0.0023 pixels at scale 2.3, which is too
    // thin to show. More green than the tolerance means that the page shines through a joint.
    Tile(ctx, page, {kBox, {7.3_fx, 7.301_fx}, RealMatrix(scale, 0, 0, scale)}, kBox);
    ForEachPixel(kPage,
                 [&](int32_t x, int32_t y) { ASSERT_LE(page.ColorAt(x, y).green, 2) << x << ", " << y; });
  }
}

TEST(PatternTiler, OversamplesACellWhileItStaysSmall) {
  // Gives the planned raster width, or 0 where no raster is planned.
  const auto raster = [](Fixed16_16 side, bool uncolored) {
    const std::optional<PatternCell> cell =
        PlanPatternCell({{0_fx, 0_fx, side, side}, {side, side}, {}, uncolored});
    return cell ? cell->bounds.Width() : 0;
  };
  // The raster is 8 times the side for the smallest cell and twice the side for the next. At 150
  // only the uncolored cell still gets one.
  EXPECT_EQ(raster(1_fx, false), 8);
  EXPECT_EQ(raster(10_fx, false), 20);
  EXPECT_EQ(raster(150_fx, false), 0);
  EXPECT_EQ(raster(150_fx, true), 300);
}

TEST(PatternTiler, ADegeneratePatternPaintsNothing) {
  test::TestContext ctx;
  constexpr FixedRect kBox{0_fx, 0_fx, 5_fx, 5_fx};
  // In turn: an empty box, a zero step and a matrix that flattens x. The callback must not run
  // even once.
  for (const TilingPattern& pattern : {TilingPattern{{}, {5_fx, 5_fx}},
                                       {kBox, {0_fx, 5_fx}},
                                       {kBox, {5_fx, 5_fx}, RealMatrix(0, 0, 0, 1)}}) {
    Canvas page(ctx, kPage);
    EXPECT_EQ(Tile(ctx, page, pattern, kBox), 0);
    EXPECT_EQ(page.ColorAt(2, 2), kWhite);
  }
}

TEST(PatternTiler, LeaksNothingWhenMemoryRunsOut) {
  test::TestContext ctx;
  constexpr FixedRect kBox{0_fx, 0_fx, 20_fx, 20_fx};
  EXPECT_GT(test::SweepAllocations(ctx,
                                   [&] {
                                     // The page is made inside the body so that its own
                                     // allocations belong to the sweep.
                                     Canvas page(ctx, kPage);
                                     Tile(ctx, page, {kBox, {30_fx, 30_fx}}, kBox);
                                   }),
            0u);
}

}  // namespace
}  // namespace qv::im
