/*
 * Checks region arithmetic against a bitmap of 12 by 12 pixels that goes through the same steps.
 * Random rectangles, row runs and moves are applied to both, after which the pixels must agree and
 * the region must still be in canonical form. The seeds are fixed, so each run repeats the same
 * sequence. Scaling and failed allocations are tested with chosen values.
 */
#include "im/region.h"

#include <bitset>
#include <random>

#include "canvas.h"

namespace qv::pdf::viewer {
namespace {

constexpr int32_t kSide = 12;
using Bitmap = std::bitset<kSide * kSide>;

Bitmap PixelsOf(const Region& region) {
  Bitmap pixels;
  im::ForEachPixel({0, 0, kSide, kSide}, [&](int32_t x, int32_t y) {
    // A column for which no span is found counts as outside.
    const RegionSpan* span = Region::FindSpan(region.SpansAt(y), x);
    pixels[y * kSide + x] = span && span->inside;
  });
  return pixels;
}

// Canonical means that rows adjoin, that neighbouring rows differ, and that the spans of a row
// adjoin and alternate, starting and ending inside. A row through a frame thus holds three spans:
// inside, outside, inside.
void ExpectCanonical(const Region& region) {
  const std::span<const RegionRow> rows = region.Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::span<const RegionSpan> spans = region.Spans(rows[r]);
    if (r > 0) {
      EXPECT_EQ(rows[r].y0, rows[r - 1].y1);
      EXPECT_FALSE(std::ranges::equal(spans, region.Spans(rows[r - 1])));
    }
    // An empty row may only bridge a vertical gap, so it is never the first or the last.
    EXPECT_TRUE(spans.size() % 2 == 1 || (spans.empty() && r > 0 && r + 1 < rows.size()));
    for (size_t s = 0; s < spans.size(); ++s) {
      EXPECT_EQ(spans[s].inside, s % 2 == 0);
      EXPECT_TRUE(s == 0 || spans[s].x0 == spans[s - 1].x1);
    }
  }
}

TEST(Region, CombinesLikeABitmapAndStaysCanonical) {
  test::TestContext ctx;
  std::mt19937 random(1);
  // The upper limit kSide is included, since the right and bottom ends of a rectangle are
  // exclusive.
  const auto coordinate = [&] { return static_cast<int32_t>(random() % (kSide + 1)); };
  // Region and bitmap carry over from round to round, so the shapes grow far more complex than one
  // rectangle.
  Region region(ctx);
  Bitmap expected;
  for (int round = 0; round < 2000; ++round) {
    // The ends can coincide or be reversed, such as 5 to 3, and both sides must agree on what that
    // covers. Halving the starts makes this rarer.
    const IntRect rect{coordinate() / 2, coordinate() / 2, coordinate(), coordinate()};
    Bitmap pixels;
    im::ForEachPixel(rect, [&](int32_t x, int32_t y) { pixels[y * kSide + x] = true; });
    const std::pair<RegionOperation, Bitmap> outcomes[] = {{RegionOperation::Union, expected | pixels},
                                                           {RegionOperation::Intersection, expected & pixels},
                                                           {RegionOperation::ExclusiveOr, expected ^ pixels},
                                                           {RegionOperation::Difference, expected & ~pixels}};
    const auto& outcome = outcomes[random() % std::size(outcomes)];
    region.CombineWith(Region(ctx, rect), outcome.first);
    expected = outcome.second;

    ASSERT_EQ(PixelsOf(region), expected);
    ASSERT_EQ(region.IsEmpty(), expected.none());
    IntRect bounds;
    im::ForEachPixel({0, 0, kSide, kSide}, [&](int32_t x, int32_t y) {
      if (expected[y * kSide + x]) bounds = RectUnion(bounds, {x, y, x + 1, y + 1});
    });
    ASSERT_EQ(region.Bounds(), bounds);
    ExpectCanonical(region);
  }
}

TEST(Region, BuiltFromRowRunsAndMovedLikeABitmap) {
  test::TestContext ctx;
  std::mt19937 random(2);
  for (int round = 0; round < 300; ++round) {
    std::vector<ColumnRun> runs(kSide);
    Bitmap expected;
    for (int32_t y = 0; y < kSide; ++y) {
      const int32_t x0 = static_cast<int32_t>(random() % kSide);
      const int32_t x1 = static_cast<int32_t>(random() % (kSide + 1));
      // About half of the rows repeat the one above, which the region must merge to stay
      // canonical. A run whose x1 is not above x0 leaves its row empty.
      runs[y] = y > 0 && random() % 2 ? runs[y - 1] : ColumnRun{x0, x1};
      for (int32_t x = runs[y].x0; x < runs[y].x1; ++x) expected[y * kSide + x] = true;
    }
    Region region = Region::FromRowRuns(ctx, 0, runs);
    ASSERT_EQ(PixelsOf(region), expected);
    ExpectCanonical(region);

    const IntPoint distance{static_cast<int32_t>(random() % 5) - 2, static_cast<int32_t>(random() % 5) - 2};
    Bitmap moved;
    im::ForEachPixel({0, 0, kSide, kSide}, [&](int32_t x, int32_t y) {
      const IntPoint from{x - distance.x, y - distance.y};
      // The containment test comes first, so that a source outside the grid is never used as an
      // index.
      moved[y * kSide + x] = IntRect{0, 0, kSide, kSide}.Contains(from) && expected[from.y * kSide + from.x];
    });
    region.Translate(distance);
    ASSERT_EQ(PixelsOf(region), moved);
    ExpectCanonical(region);
  }
}

TEST(Region, ScalesOutwardsAndSaturates) {
  test::TestContext ctx;
  const auto scaled = [&](const IntRect& rect, Fixed16_16 factor) {
    Region region(ctx, rect);
    region.Scale(factor);
    return Region::Combine(ctx, region, Region(ctx, kUnboundedRect), RegionOperation::Intersection).Bounds();
  };
  // Low edges round down and high edges up: -3 becomes -1.5 and then -2, while 21 becomes 10.5 and
  // then 11.
  EXPECT_EQ(scaled({10, -3, 21, 3}, 0.5_fx), (IntRect{5, -2, 11, 2}));
  // Doubling 20000 gives 40000, which is held at 32767.
  EXPECT_EQ(scaled({0, 0, 16000, 20000}, 2_fx), (IntRect{0, 0, 32000, 32767}));
}

TEST(Region, LeaksNothingWhenMemoryRunsOut) {
  test::TestContext ctx;
  EXPECT_GT(
      test::SweepAllocations(ctx,
                             [&] {
                               Region frame(ctx, {0, 0, 10, 10});
                               // Cutting out the middle leaves rows of one span and rows of three.
                               frame.CombineWith(Region(ctx, {2, 2, 8, 8}), RegionOperation::Difference);
                               const Region copy = frame;
                             }),
      0u);
}

}  // namespace
}  // namespace qv::pdf::viewer
