/*
 * Checks the pixels that an offscreen surface holds, and the record of how far each part of a view
 * has been painted. The surface tests colour pixels by their coordinates, move or cover them, and
 * read back where each one came from. White paper can be owed instead of filled at once, and two
 * tests follow that debt until something needs the pixels. The history tests scroll or zoom a view
 * of 100 by 100 and ask what is still to be painted and what is to be copied at a generation.
 */
#include "pdf/viewer/update_history.h"
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

class BackBuffer : public ::testing::Test {
 protected:
  static DeviceColor Label(int32_t x, int32_t y) {
    // A blue of 1 keeps labels apart from white and pure red. Coordinates must stay below 256 to
    // remain distinct.
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1};
  }

  /// Gives each pixel a colour that tells where it was.
  void FillWithLabels(OffscreenSurface& surface) {
    ForEachPixel(surface, [&](int32_t x, int32_t y) {
      const IntRect pixel = {x, y, x + 1, y + 1};
      im::FillSurfaceRect(surface.Target(), Label(x, y), pixel, Region(ctx, pixel));
    });
  }

  /// What a pixel holds now, whatever is owed.
  static DeviceColor HeldAt(const im::WinSurface& target, int32_t x, int32_t y) {
    // The bytes lie in the order blue, green, red. The caller passes a target it already has,
    // because asking the surface for Target() would fill in the owed paper.
    const uint8_t* pixel = target.bits + y * target.row_stride + x * OffscreenSurface::kBytesPerPixel;
    return {pixel[2], pixel[1], pixel[0]};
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
  // Five pixels take 15 bytes, padded to a multiple of 4.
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
      // A pixel whose source lies outside the surface keeps what it had. The subtraction must
      // saturate, because y - INT32_MIN would overflow.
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
  // The full rectangles stretch by 2 across and 3 down. Source columns 0 to 4 land on 2 to 10,
  // hence the result, and target (5, 4) shows source (5 / 2 - 1, 4 / 3 + 1) = (1, 2).
  EXPECT_EQ(target.StretchFrom(source, {-1, 0, 9, 10}, {0, -3, 20, 27}), (IntRect{2, 0, 10, 5}));
  const Screen screen(target);
  ForEachPixel(target, [&](int32_t x, int32_t y) {
    EXPECT_EQ(screen.At({x, y}), x >= 2 && x < 10 ? Label(x / 2 - 1, y / 3 + 1) : Label(x, y));
  });
  // The target rectangle begins at row 5, just below the surface, so nothing changes.
  EXPECT_EQ(target.StretchFrom(source, {0, 0, 4, 4}, {0, 5, 12, 9}), IntRect{});
  EXPECT_EQ(Screen(target), screen);
}

TEST_F(BackBuffer, FillsInOwedPaperOnlyWhereNothingHasCoveredIt) {
  constexpr DeviceColor kRed = {255, 0, 0};
  const IntRect sheet = {1, 1, 6, 5};
  const IntRect mark = {2, 2, 4, 6};  // Partly off the sheet.
  OffscreenSurface surface(ctx, {7, 6});
  FillWithLabels(surface);
  surface.OwePaper(Region(ctx, sheet));
  const IntPoint origin = {10, 20};
  const IntRect drawn = OffsetRectSaturating(mark, origin.x, origin.y);
  // Only the part of the area within the band is drawn, and no longer owed.
  const Region everywhere(ctx, OffsetRectSaturating(surface.Bounds(), origin.x, origin.y));
  // Drawing takes place in coordinates shifted by `origin`, where the mark is {12, 22, 14, 26},
  // and lands on the surface at {2, 2, 4, 6}.
  const im::WinSurface target = surface.CoverTarget(drawn, everywhere, origin);
  im::FillSurfaceRect(target, kRed, drawn, Region(ctx, drawn));
  EXPECT_EQ(HeldAt(target, 1, 1), Label(1, 1)) << "filled before it was needed";

  const Screen screen(surface);
  ForEachPixel(surface, [&](int32_t x, int32_t y) {
    const IntPoint at = {x, y};
    const DeviceColor expected = mark.Contains(at) ? kRed : sheet.Contains(at) ? im::kWhite : Label(x, y);
    EXPECT_EQ(screen.At({x, y}), expected) << x << ", " << y;
  });
}

TEST_F(BackBuffer, WhateverKeepsOrReadsPixelsFindsOwedPaperWhite) {
  const IntRect sheet = {1, 1, 4, 3};
  const auto owing = [&](OffscreenSurface& surface) -> OffscreenSurface& {
    FillWithLabels(surface);
    surface.OwePaper(Region(ctx, sheet));
    return surface;
  };
  const auto paper_or_label = [&](IntPoint at) {
    return sheet.Contains(at) ? im::kWhite : Label(at.x, at.y);
  };

  OffscreenSurface drawn_on(ctx, {7, 6});
  // Target() does not say what will be drawn, so the owed white must already be in the bytes when
  // it returns.
  const im::WinSurface target = owing(drawn_on).Target();
  ForEachPixel(drawn_on, [&](int32_t x, int32_t y) {
    EXPECT_EQ(HeldAt(target, x, y), paper_or_label({x, y}));
  });

  OffscreenSurface scrolled(ctx, {7, 6});
  // The paper moves with the pixels: (3, 2) comes from (1, 1) and is white. Columns 0 and 1 and
  // row 0 have no source and stay as they were.
  owing(scrolled).Scroll({2, 1});
  const Screen after_scroll(scrolled);
  ForEachPixel(scrolled, [&](int32_t x, int32_t y) {
    const IntPoint from = x >= 2 && y >= 1 ? IntPoint{x - 2, y - 1} : IntPoint{x, y};
    EXPECT_EQ(after_scroll.At({x, y}), paper_or_label(from));
  });

  OffscreenSurface source(ctx, {7, 6});
  OffscreenSurface stretched(ctx, {7, 6});
  FillWithLabels(stretched);
  stretched.OwePaper(Region(ctx, stretched.Bounds()));  // Covered by the stretch.
  stretched.StretchFrom(owing(source), source.Bounds(), stretched.Bounds());
  // Paper still owed by the target would show here as white over the copied pixels.
  EXPECT_EQ(Screen(stretched), Screen(source));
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
  // Rows 0 to 10 were painted once, but on leaving the view they dropped out of the record.
  EXPECT_EQ(history.AreaFor(kComplete), (IntRect{0, 0, 100, 10}));
  history.SetVisible({}, {});
  EXPECT_FALSE(history.NeedsPaint(kComplete));
}

TEST_F(History, APassThatBeginsAgainTakesNoPixelBack) {
  history.Advance(5);
  ScrollTo(10);
  // Raises only the new strip, 100 to 110, to generation 2. The rest stays at 5.
  history.Advance(2);
  ScrollTo(20);
  EXPECT_EQ(history.AreaFor(kComplete), (IntRect{0, 20, 100, 120}));
  // A part is copied from its own generation upwards: the unpainted strip at 1 already, the strip
  // at 2 by 4, and the rest only from 5.
  EXPECT_EQ(ToCopy(1), (IntRect{0, 110, 100, 120}));
  EXPECT_EQ(ToCopy(4), (IntRect{0, 100, 100, 120}));
  EXPECT_EQ(ToCopy(5), (IntRect{0, 20, 100, 120}));

  // Takes the painted parts down to 1, so that they are copied at 1 again, while the unpainted
  // strip still comes before them at 0.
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
  // The old 100 by 100, scaled by 2, fills 200 by 200. An unfinished generation is copied only
  // below that, and the complete one replaces the preview.
  EXPECT_EQ(ToCopy(9), (IntRect{0, 200, 200, 300}));
  EXPECT_EQ(ToCopy(kComplete), (IntRect{0, 0, 200, 300}));
}

}  // namespace
}  // namespace qv::pdf::viewer
