/*
 * Holds clip regions against plain functions that give the coverage each pixel should have. A test
 * builds regions from painters or rectangles, joins or intersects them while painting or from two
 * finished regions, and hands the result with its expected function to ExpectPixels. That helper
 * reads a region row by row through its spans, and also checks how the spans lie, the bounds and
 * the report on partial coverage. Expected values for combined regions come from Product and Sum,
 * so a region has to round as they do.
 */
#include "im/clip_region.h"

#include "canvas.h"

namespace qv::im {
namespace {

using ClipRegionTest = PixelTest;
/// The coverage that a region should give each pixel; 0 outside.
using Bitmap = std::function<int(int32_t x, int32_t y)>;

constexpr IntRect kBlotsBox{-5, -5, 30, 20};
constexpr IntRect kSpecksBox{10, 4, 50, 33};

// The offset of 10 keeps the dividend positive from column -5 on, so that the division cuts even
// runs of three: columns -4 to -2 all give 2. Row 7 stays empty inside the box.
uint8_t Blots(int32_t x, int32_t y) { return Noise((x + 10) / 3, y) < 128 && y != 7 ? kFullSample : 0; }

/// The faintest coverage still counts.
uint8_t Specks(int32_t x, int32_t y) { return Noise(x, y, 1) % 2; }

void ExpectPixels(const ClipRegion& region, const Bitmap& expected) {
  bool any_partial = false;
  ForEachPixel({-10, -10, 60, 40}, [&](int32_t x, int32_t y) {
    int coverage = 0;
    const ClipSpan* last = nullptr;
    for (const ClipSpan& span : region.Row(y)) {
      ASSERT_LT(span.x0, span.x1);
      // Spans may touch only where one of them is partly covered.
      if (last) {
        ASSERT_TRUE(last->x1 < span.x0 || (last->x1 == span.x0 && (last->coverage || span.coverage)));
      }
      last = &span;
      // A span without coverage is full. Otherwise its bytes count from its own start, so in a
      // span from 10 to 14 column 12 reads coverage[2].
      if (x >= span.x0 && x < span.x1) coverage = span.coverage ? span.coverage[x - span.x0] : kFullSample;
      any_partial |= span.coverage != nullptr;
    }
    ASSERT_EQ(coverage, expected(x, y)) << x << ", " << y;
    ASSERT_TRUE(coverage == 0 || region.Bounds().Contains(IntPoint{x, y}));
  });
  // Equality cuts both ways: a region left with no partial span must not report coverage. The
  // window reaches past the boxes used here, so no row escapes the tally.
  EXPECT_EQ(region.HasCoverage(), any_partial);
}

/// What two independent coverages let through together, and what either lets through.
int Product(int a, int b) { return static_cast<int>(std::lround(a * b / 255.0)); }
// For 128 and 128 the product is 64 and the sum 192. With 255 on one side the sum is 255 whatever
// the other.
int Sum(int a, int b) { return a + b - Product(a, b); }

TEST_F(ClipRegionTest, CombinesLikeBitmaps) {
  constexpr IntRect kRect{0, 25, 20, 38};
  const Bitmap in_specks = [](int32_t x, int32_t y) {
    return kSpecksBox.Contains(IntPoint{x, y}) ? Specks(x, y) : 0;
  };
  // The walkers and the painter end with this call, so the region it returns must stand without
  // them.
  const auto from_specks = [&](ClipOperation operation, const ClipRegion& other) {
    PlaneWalkerGroup own(ctx, heap);
    FunctionPainter specks(own, kSpecksBox, Specks);
    return ClipRegion::InitFromPainter(heap, operation, own, specks, other);
  };
  FunctionPainter blots(walkers, kBlotsBox, Blots);
  const std::pair<ClipRegion, Bitmap> others[] = {
      {ClipRegion::InitFromPainter(heap, ClipOperation::Copy, walkers, blots, {}),
       [](int32_t x, int32_t y) {
         return kBlotsBox.Contains(IntPoint{x, y}) ? Blots(x, y) : 0;
       }},
      {ClipRegion::InitFromRect(kRect),
       [=](int32_t x, int32_t y) {
         return kRect.Contains(IntPoint{x, y}) ? kFullSample : 0;
       }},
      {ClipRegion::InitFromRect({5, 5, 5, 30}), [](int32_t, int32_t) { return 0; }}};

  for (const auto& other : others) {
    // Copy has to ignore the other region, which is not empty in two of the three cases.
    const ClipRegion specks = from_specks(ClipOperation::Copy, other.first);
    ExpectPixels(specks, in_specks);
    for (const ClipOperation operation : {ClipOperation::Union, ClipOperation::Intersection}) {
      const Bitmap expected = [&](int32_t x, int32_t y) {
        return operation == ClipOperation::Intersection ? Product(in_specks(x, y), other.second(x, y))
                                                        : Sum(in_specks(x, y), other.second(x, y));
      };
      ExpectPixels(from_specks(operation, other.first), expected);
      ExpectPixels(ClipRegion::Combine(ctx, heap, operation, other.first, specks), expected);
    }
  }
}

/// Edges of every kind: nothing, some, and all.
uint8_t Haze(int32_t x, int32_t y) {
  const uint8_t n = Noise(x, y, 2);
  return n < 60 ? 0 : n > 200 ? kFullSample : n;
}

uint8_t Mist(int32_t x, int32_t y) { return Haze(y, x + 7); }

TEST_F(ClipRegionTest, MultipliesCoverageWhereRegionsMeetAndAddsItWhereTheyJoin) {
  constexpr IntRect kHazeBox{-8, -3, 40, 25};
  constexpr IntRect kMistBox{0, 5, 55, 36};
  constexpr IntRect kRect{3, 2, 30, 30};
  // Capturing by copy matters, since the returned function outlives the reference to box.
  const auto within = [](const IntRect& box, FunctionPainter::Function f) -> Bitmap {
    return [=](int32_t x, int32_t y) { return box.Contains(IntPoint{x, y}) ? f(x, y) : 0; };
  };
  const Bitmap haze = within(kHazeBox, Haze), mist = within(kMistBox, Mist);
  FunctionPainter haze_painter(walkers, kHazeBox, Haze);
  const ClipRegion hazy = ClipRegion::InitFromPainter(heap, ClipOperation::Copy, walkers, haze_painter, {});
  ExpectPixels(hazy, haze);
  EXPECT_TRUE(hazy.HasCoverage());

  for (const ClipOperation operation : {ClipOperation::Union, ClipOperation::Intersection}) {
    const auto both = operation == ClipOperation::Union ? Sum : Product;
    PlaneWalkerGroup own(ctx, heap);
    FunctionPainter mist_painter(own, kMistBox, Mist);
    const ClipRegion combined = ClipRegion::InitFromPainter(heap, operation, own, mist_painter, hazy);
    ExpectPixels(combined, [&](int32_t x, int32_t y) { return both(haze(x, y), mist(x, y)); });
    ExpectPixels(ClipRegion::Combine(ctx, heap, operation, combined, ClipRegion::InitFromRect(kRect)),
                 [&](int32_t x, int32_t y) {
                   // Inside the rectangle a union gives 255 and an intersection keeps the earlier
                   // value; outside it the union keeps that value and the intersection gives 0.
                   return both(both(haze(x, y), mist(x, y)), kRect.Contains(IntPoint{x, y}) ? kFullSample : 0);
                 });
  }
}

TEST_F(ClipRegionTest, IntersectingRectanglesTakesNoMemory) {
  const ClipRegion both =
      ClipRegion::Combine(ctx, heap, ClipOperation::Intersection, ClipRegion::InitFromRect({0, 0, 20, 20}),
                          ClipRegion::InitFromRect({5, -5, 30, 10}));
  EXPECT_TRUE(both.IsRectangular());
  EXPECT_EQ(both.Bounds(), (IntRect{5, 0, 20, 10}));
  EXPECT_EQ(heap.MemorySize(), 0u);
}

}  // namespace
}  // namespace qv::im
