#include "im/clip_region.h"

#include "canvas.h"

namespace qv::im {
namespace {

using ClipRegionTest = PixelTest;
using Bitmap = std::function<bool(int32_t x, int32_t y)>;

constexpr IntRect kBlotsBox{-5, -5, 30, 20};
constexpr IntRect kSpecksBox{10, 4, 50, 33};

uint8_t Blots(int32_t x, int32_t y) { return Noise((x + 10) / 3, y) < 128 && y != 7 ? kFullSample : 0; }

/// The faintest coverage still counts.
uint8_t Specks(int32_t x, int32_t y) { return Noise(x, y, 1) % 2; }

void ExpectPixels(const ClipRegion& region, const Bitmap& expected) {
  ForEachPixel({-10, -10, 60, 40}, [&](int32_t x, int32_t y) {
    bool inside = false;
    int32_t last_end = INT32_MIN;
    for (const ClipSpan span : region.Row(y)) {
      ASSERT_TRUE(std::exchange(last_end, span.x1) < span.x0 && span.x0 < span.x1);
      inside |= x >= span.x0 && x < span.x1;
    }
    ASSERT_EQ(inside, expected(x, y)) << x << ", " << y;
    ASSERT_TRUE(!inside || region.Bounds().Contains(IntPoint{x, y}));
  });
}

TEST_F(ClipRegionTest, CombinesLikeBitmaps) {
  constexpr IntRect kRect{0, 25, 20, 38};
  const Bitmap in_specks = [](int32_t x, int32_t y) {
    return kSpecksBox.Contains(IntPoint{x, y}) && Specks(x, y);
  };
  const auto from_specks = [&](ClipOperation operation, const ClipRegion& other) {
    PlaneWalkerGroup own(ctx, heap);
    FunctionPainter specks(own, kSpecksBox, Specks);
    return ClipRegion::InitFromPainter(heap, operation, own, specks, other);
  };
  FunctionPainter blots(walkers, kBlotsBox, Blots);
  const std::pair<ClipRegion, Bitmap> others[] = {
      {ClipRegion::InitFromPainter(heap, ClipOperation::Copy, walkers, blots, {}),
       [](int32_t x, int32_t y) {
         return kBlotsBox.Contains(IntPoint{x, y}) && Blots(x, y);
       }},
      {ClipRegion::InitFromRect(kRect),
       [=](int32_t x, int32_t y) {
         return kRect.Contains(IntPoint{x, y});
       }},
      {ClipRegion::InitFromRect({5, 5, 5, 30}), [](int32_t, int32_t) { return false; }}};

  for (const auto& other : others) {
    const ClipRegion specks = from_specks(ClipOperation::Copy, other.first);
    ExpectPixels(specks, in_specks);
    for (const ClipOperation operation : {ClipOperation::Union, ClipOperation::Intersection}) {
      const Bitmap expected = [&](int32_t x, int32_t y) {
        return in_specks(x, y) + other.second(x, y) > (operation == ClipOperation::Intersection);
      };
      ExpectPixels(from_specks(operation, other.first), expected);
      ExpectPixels(ClipRegion::Combine(ctx, heap, operation, other.first, specks), expected);
    }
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
