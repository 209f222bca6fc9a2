/*
 * Compares two ways of putting paper under a group's marks: over the whole band at once, or only
 * where marks reach. `DrawMarks` paints the same marks into both groups, and their pictures have
 * to agree although the second group's buffer is filled only in part. One test reads the pictures
 * through each group's painter and looks at the raw pixels that got no paper. The other compares
 * `EncodeGroupBand` with the painter's output for a partly hidden window.
 */
#include "im/transparency_group.h"

#include "canvas.h"
#include "im/bezier_raster_painter.h"
#include "im/path_painting.h"
#include "im/raster_geometry.h"
#include "im/surface_encoders.h"
#include "runtime/function_ref.h"

namespace qv::im {
namespace {

using pdf::viewer::Region;
using TransparencyGroupTest = PixelTest;

constexpr IntRect kBand{-10, 5, 90, 60};
constexpr DeviceColor kTeal{0, 128, 128};

/// Marks that reach part of a band: rows with two, rows with none, a mark that crosses the band's edge and a
/// translucent one to the left of another, which has to see what is under it.
void DrawMarks(AppContext& ctx, TransparencyGroup& group) {
  const FixedRect marks[] = {{2_fx, 10_fx, 20_fx, 20_fx},
                             {50_fx, 15_fx, 60_fx, 25_fx},
                             {-30_fx, 40_fx, 0.5_fx, 45.5_fx},
                             {70_fx, 50_fx, 200_fx, 200_fx}};
  for (const FixedRect& mark : marks) {
    FillPathWithColor(ctx, group, PathFromRect(ctx, mark).All(), {}, FillRule::NonZero, kTeal);
  }
  // Declared before `walkers`, so it is destroyed after it and the arena is wound back only when
  // the walkers are gone.
  TransientHeap::Frame frame(ctx.Arena());
  PlaneWalkerGroup walkers(ctx);
  // Covers x from -8 to 5, while the first mark starts at 2 on these rows. Half of its teal
  // therefore mixes with bare paper on the left and with teal on the right.
  const PathPoints translucent = PathFromRect(ctx, {-8_fx, 15_fx, 5_fx, 17_fx});
  BezierRasterPainter shape(walkers, group.Bounds(), translucent.All(), {}, FillRule::NonZero);
  PaintComposition(group, walkers, ClipRegion::InitFromRect(group.Bounds()),
                   {shape, MakeOpacityPainter(walkers, 0.5_fx), MakeSolidColorPainter(walkers, kTeal)});
}

/// The group's pixels, as its painter gives them to the window.
std::vector<uint8_t> Shown(AppContext& ctx, const TransparencyGroup& group) {
  const ptrdiff_t stride = kBand.Width() * 3;
  std::vector<uint8_t> bits(stride * kBand.Height());
  TransientHeap::Frame frame(ctx.Arena());
  PlaneWalkerGroup walkers(ctx);
  EncodeVisibleBand({bits.data(), kBand.Width(), kBand.Height(), stride, {kBand.x0, kBand.y0}}, walkers,
                    group.MakePainter(walkers), kBand, Region(ctx, kBand));
  return bits;
}

TEST_F(TransparencyGroupTest, PaperWhereMarksReachReadsAsPaperEverywhere) {
  const PageBackdrop paper;
  PixelBuffer at_once_pixels(ctx, heap, kBand, kPageLayout);
  TransparencyGroup at_once(ctx, heap, kBand, at_once_pixels, paper);
  PixelBuffer lazy_pixels(ctx, heap, kBand, kPageLayout);
  const PlaneDescriptor& lazy_color = *lazy_pixels.WritePlanes().color;
  // Noise goes in before the group exists, so a write by the constructor would show as well.
  // Setting the low bit keeps each value from being 0.
  ForEachPixel(kBand, [&](int32_t x, int32_t y) { *lazy_color.At(x, y) = Noise(x, y) | 1; });
  TransparencyGroup lazy(ctx, heap, kBand, lazy_pixels, paper, BackdropFill::WhereMarked);
  EXPECT_TRUE(lazy.Reached(ctx).IsEmpty());

  DrawMarks(ctx, at_once);
  DrawMarks(ctx, lazy);
  EXPECT_EQ(Shown(ctx, lazy), Shown(ctx, at_once));

  // The paper went only where the marks are, and between marks on the same row.
  const Region reached = lazy.Reached(ctx);
  // `FindSpan` can return null, and a span it finds may lie outside the region, so both are
  // checked.
  const auto is_reached = [&](int32_t x, int32_t y) {
    const pdf::viewer::RegionSpan* span = Region::FindSpan(reached.SpansAt(y), x);
    return span && span->inside;
  };
  // Pixel (35, 17) lies between the marks that end at 20 and start at 50, so it has paper; (61,
  // 17) is past the second mark and has none. The mark that ends at 0.5 touches pixel 0 but not
  // (1, 42). Row 27 has no marks, and (89, 59) is the band's last pixel.
  const std::pair<IntPoint, bool> expected[] = {
      {{2, 10}, true},  {{35, 17}, true},  {{59, 24}, true},  {{61, 17}, false}, {{1, 12}, false},
      {{-8, 15}, true}, {{-9, 15}, false}, {{-10, 40}, true}, {{1, 42}, false},  {{5, 27}, false},
      {{89, 59}, true}, {{69, 55}, false}, {{5, 5}, false}};
  for (const auto& [pixel, inside] : expected) {
    EXPECT_EQ(is_reached(pixel.x, pixel.y), inside) << pixel.x << ", " << pixel.y;
  }
  // Equal pictures alone would not show that paper was left out; the untouched noise does.
  ForEachPixel(kBand, [&](int32_t x, int32_t y) {
    if (!is_reached(x, y)) {
      ASSERT_EQ(*lazy_color.At(x, y), Noise(x, y) | 1) << x << ", " << y;
    }
  });
}

TEST_F(TransparencyGroupTest, EncodesPaperAndMarksAsItsPainterWould) {
  const PageBackdrop paper;
  PixelBuffer at_once_pixels(ctx, heap, kBand, kPageLayout);
  TransparencyGroup at_once(ctx, heap, kBand, at_once_pixels, paper);
  PixelBuffer lazy_pixels(ctx, heap, kBand, kPageLayout);
  TransparencyGroup lazy(ctx, heap, kBand, lazy_pixels, paper, BackdropFill::WhereMarked);
  DrawMarks(ctx, at_once);
  DrawMarks(ctx, lazy);

  // A window on part of the band, through a region with a hole, over rows with marks and rows without.
  constexpr IntRect kShown{-20, 0, 70, 50};
  // Window, band and region together leave x from -5 to 70 and y from 8 to 48, less the hole. Each
  // of the three cuts off something that the others would let through.
  constexpr IntRect kEncoded{-8, 6, 75, 58};
  Region region(ctx, {-5, 8, 80, 48});
  region.CombineWith(Region(ctx, {0, 12, 55, 30}), pdf::viewer::RegionOperation::Difference);
  const ptrdiff_t stride = kShown.Width() * 3 + 2;
  const auto shown = [&](FunctionRef<void(const WinSurface&, PlaneWalkerGroup&)> encode) {
    // Starting from 7 instead of 0 makes a stray write visible, also in the two bytes of padding
    // after each row, because whole buffers are compared.
    std::vector<uint8_t> bits(stride * kShown.Height(), 7);
    TransientHeap::Frame frame(ctx.Arena());
    PlaneWalkerGroup walkers(ctx);
    encode({bits.data(), kShown.Width(), kShown.Height(), stride, {kShown.x0, kShown.y0}}, walkers);
    return bits;
  };
  const std::vector<uint8_t> expected = shown([&](const WinSurface& surface, PlaneWalkerGroup& walkers) {
    EncodeVisibleBand(surface, walkers, at_once.MakePainter(walkers), kEncoded, region);
  });
  // The group with paper everywhere has to match too, so the encoder may not rely on the paper
  // being missing between marks.
  for (const TransparencyGroup* group : {&lazy, &at_once}) {
    EXPECT_EQ(shown([&](const WinSurface& surface, PlaneWalkerGroup& walkers) {
      EncodeGroupBand(surface, walkers, *group, kEncoded, region);
    }),
              expected);
  }
}

}  // namespace
}  // namespace qv::im
