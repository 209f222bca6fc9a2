#include "pdf/viewer/update_history.h"
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

class BackBuffer : public ::testing::Test {
 protected:
  static DeviceColor Label(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1};
  }

  /// Gives each pixel a colour that tells where it was.
  void FillWithLabels(OffscreenSurface& surface) {
    ForEachPixel(surface, [&](int32_t x, int32_t y) {
      const IntRect pixel = {x, y, x + 1, y + 1};
      im::FillSurfaceRect(surface.Target(), Label(x, y), pixel, Region(ctx, pixel));
    });
  }

  static void ForEachPixel(const OffscreenSurface& surface, FunctionRef<void(int32_t, int32_t)> visit) {
    for (int32_t y = 0; y < surface.Size().height; ++y) {
      for (int32_t x = 0; x < surface.Size().width; ++x) visit(x, y);
    }
  }

  test::TestContext ctx;
};

TEST_F(BackBuffer, PadsItsRowsAndLiesOutsideTheBudget) {
  EXPECT_EQ(OffscreenSurface(ctx, {0, 0}).RowStride(), 4);
  EXPECT_EQ(OffscreenSurface(ctx, {5, 1}).RowStride(), 16);
  EXPECT_EQ(OffscreenSurface(ctx, {2048, 2048}).RowStride(), 6144);
  ctx.Host().FailAllocation(1);
  EXPECT_EQ(Try(ctx, [&] { OffscreenSurface(ctx, {9, 9}); }), RuntimeCode::OperationFailed);
}

TEST_F(BackBuffer, ScrollsOverItself) {
  for (const IntPoint move : {IntPoint{2, 3}, {-2, -1}, {3, 0}, {0, -4}, {7, 0}, {1, INT32_MIN}}) {
    OffscreenSurface surface(ctx, {7, 6});
    FillWithLabels(surface);
    surface.Scroll(move);
    const Screen screen(surface);
    ForEachPixel(surface, [&](int32_t x, int32_t y) {
      const IntPoint from = {x - move.x, IntSubSat(y, move.y)};
      EXPECT_EQ(screen.At({x, y}), surface.Bounds().Contains(from) ? Label(from.x, from.y) : Label(x, y));
    });
  }
}

TEST_F(BackBuffer, StretchKeepsItsMappingWhereEitherRectangleIsCutOff) {
  OffscreenSurface source(ctx, {4, 4});
  OffscreenSurface target(ctx, {12, 5});
  FillWithLabels(source);
  FillWithLabels(target);
  EXPECT_EQ(target.StretchFrom(source, {-1, 0, 9, 10}, {0, -3, 20, 27}), (IntRect{2, 0, 10, 5}));
  const Screen screen(target);
  ForEachPixel(target, [&](int32_t x, int32_t y) {
    EXPECT_EQ(screen.At({x, y}), x >= 2 && x < 10 ? Label(x / 2 - 1, y / 3 + 1) : Label(x, y));
  });
  EXPECT_EQ(target.StretchFrom(source, {0, 0, 4, 4}, {0, 5, 12, 9}), IntRect{});
  EXPECT_EQ(Screen(target), screen);
}

class History : public ::testing::Test {
 protected:
  static constexpr int32_t kComplete = UpdateHistory::kComplete;

  History() { history.SetVisible({0, 0, 100, 100}, {.lost = true}); }

  void ScrollTo(int32_t top) { history.SetVisible({0, top, 100, top + 100}, {}); }
  IntRect ToCopy(int32_t generation) const { return history.RegionToCopy(generation).Bounds(); }

  test::TestContext ctx;
  UpdateHistory history{ctx};
};

TEST_F(History, OwesOnlyWhatComesIntoView) {
  history.Advance(kComplete);
  EXPECT_FALSE(history.NeedsPaint(kComplete));
  ScrollTo(10);
  EXPECT_TRUE(history.NeedsPaint(kComplete));
  EXPECT_EQ(history.AreaFor(kComplete), (IntRect{0, 100, 100, 110}));
  ScrollTo(0);
  EXPECT_EQ(history.AreaFor(kComplete), (IntRect{0, 0, 100, 10}));
  history.SetVisible({}, {});
  EXPECT_FALSE(history.NeedsPaint(kComplete));
}

TEST_F(History, APassThatBeginsAgainTakesNoPixelBack) {
  history.Advance(5);
  ScrollTo(10);
  history.Advance(2);
  ScrollTo(20);
  EXPECT_EQ(history.AreaFor(kComplete), (IntRect{0, 20, 100, 120}));
  EXPECT_EQ(ToCopy(1), (IntRect{0, 110, 100, 120}));
  EXPECT_EQ(ToCopy(4), (IntRect{0, 100, 100, 120}));
  EXPECT_EQ(ToCopy(5), (IntRect{0, 20, 100, 120}));

  history.Rewind(1);
  EXPECT_EQ(ToCopy(0), (IntRect{0, 110, 100, 120}));
  EXPECT_EQ(ToCopy(1), (IntRect{0, 20, 100, 120}));
  history.Advance(1);
  EXPECT_FALSE(history.NeedsPaint(1));
}

TEST_F(History, AZoomOwesEverythingButKeepsThePreviewUntilTheEnd) {
  history.Advance(kComplete);
  history.SetVisible({0, 0, 200, 300}, {.scale = 2_fx});
  EXPECT_EQ(history.AreaFor(kComplete), (IntRect{0, 0, 200, 300}));
  EXPECT_EQ(ToCopy(9), (IntRect{0, 200, 200, 300}));
  EXPECT_EQ(ToCopy(kComplete), (IntRect{0, 0, 200, 300}));
}

}  // namespace
}  // namespace qv::pdf::viewer
