/*
 * Tests painting through PaintComposition, which weighs a source by coverage, opacity and clip. A
 * test starts from repeatable noise or from a fresh canvas, paints a mark, and compares the pixels
 * with source-over worked out in floating point, with a fixed value or with a second canvas. The
 * patterns mix empty, partial and covered runs of many lengths, so that a mark meets different
 * weights within one row. Colours in the planes are premultiplied, which the expected formulas
 * rely on.
 */
#include "im/mark.h"

#include "canvas.h"
#include "im/compositions.h"
#include "im/pixel_arithmetic.h"

namespace qv::im {
namespace {

using MarkTest = PixelTest;

constexpr IntRect kArea{-7, 3, 120, 40};
constexpr DeviceColor kOrange{250, 120, 10};

/// Empty, partial and full runs, from one pixel long to more than a vector.
uint8_t Stripes(int32_t x, int32_t y) {
  // Runs grow by two pixels a row, from 1 in the first to 73 in the last, and take turns as
  // partial, full and empty. The clamp to 1 and 254 keeps noise from turning a partial run into
  // one of the others.
  const int32_t stripe = (x - kArea.x0) / (1 + (y - kArea.y0) * 2) % 3;
  return stripe == 0 ? std::clamp<uint8_t>(Noise(x, y), 1, 254) : stripe == 1 ? kFullSample : 0;
}

// Adding 100 keeps the dividend positive from column -7 on. The lowest bit is set so that noise
// cannot make a zero inside a covered run.
uint8_t Checks(int32_t x, int32_t y) { return (x + 100) / 45 % 2 == y % 2 ? Noise(x, y, 1) | 1 : 0; }

/// Premultiplied noise.
void Scribble(const PlaneSet& planes, uint32_t seed) {
  ForEachPixel(kArea, [&](int32_t x, int32_t y) {
    uint8_t opacity = kFullSample;
    // The shared full plane stands for opaque and must not be written, so it is told apart by its
    // address.
    if (planes.opacity && planes.opacity != &kFullPlane)
      *planes.opacity->At(x, y) = opacity = Noise(x, y, seed);
    // Scaling by the opacity keeps the colour premultiplied and thus no larger than it: noise of
    // 200 under an opacity of 100 gives 78.
    for (int32_t c = 0; c < kRGBChannels; ++c)
      *planes.color->Channel(c).At(x, y) = Noise(x, y, seed + c + 1) * opacity / 255;
  });
}

double Sample(const PlaneDescriptor& plane, int32_t channel, int32_t x, int32_t y) {
  return *plane.Channel(channel).At(x, y) / 255.0;
}

TEST(PixelArithmetic, IsExactAtTheEndsAndWithinALevelBetween) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      // Half a level is the most that rounding to nearest can be off; the rest allows for floating
      // point.
      ASSERT_NEAR(Mul(a, b), a * b / 255.0, 0.51);
      ASSERT_EQ(Lerp(a, b, 0), a);
      ASSERT_EQ(Lerp(a, b, 255), b);
      // Between equal values the weight must not matter, or repeated marks in one colour would
      // drift.
      ASSERT_EQ(Lerp(a, a, b), a);
    }
  }
}

TEST_F(MarkTest, AgreesWithSourceOverInFloatingPoint) {
  Canvas opaque_picture(ctx, kArea, kPageLayout), translucent_picture(ctx, kArea, kTranslucentLayout);
  Scribble(opaque_picture.Planes(), 10);
  Scribble(translucent_picture.Planes(), 20);
  const PlaneSet sources[] = {MakeSolidColorPainter(walkers, kOrange).Planes(), opaque_picture.Planes(),
                              translucent_picture.Planes()};
  FunctionPainter checks(walkers, kArea, Checks);
  const ClipRegion clip = ClipRegion::InitFromPainter(heap, ClipOperation::Copy, walkers, checks, {});

  for (const PixelBufferLayout& layout : {kPageLayout, kTranslucentLayout}) {
    Canvas before(ctx, kArea, layout);
    Scribble(before.Planes(), 30);
    for (const PlaneSet& source : sources) {
      // No constant alpha stands for a painted mask.
      for (const std::optional<Fixed16_16> alpha : {std::optional(1_fx), {0.3_fx}, {0_fx}, {}}) {
        Canvas after(ctx, kArea, layout, before.Group());
        PlaneWalkerGroup mark(ctx, heap);
        FunctionPainter coverage(mark, kArea, Stripes), mask(mark, kArea, Checks);
        PaintComposition(after.Group(), mark, clip,
                         {coverage, alpha ? MakeOpacityPainter(mark, *alpha) : mask,
                          MakeFastPixelBufferPainter(mark, source)});

        ForEachPixel(kArea, [&](int32_t x, int32_t y) {
          // The clip weighs as its coverage, and so does the mask where no constant alpha stands in.
          const double clip = Checks(x, y) / 255.0;
          // With Checks at 128, full Stripes and no constant alpha, the weight is 0.502 * 0.502,
          // about 0.25.
          const double weight = clip * Stripes(x, y) / 255.0 * (alpha ? alpha->ToDouble() : clip);
          // The source is premultiplied, so its opacity dims the backdrop here and is not applied
          // to its own colour again.
          const double kept = 1 - weight * Sample(source.Opacity(), 0, x, y);
          // Where nothing is painted the bytes must stay exactly as they were; elsewhere two
          // levels allow for the roundings.
          const double tolerance = weight == 0 ? 0 : 2 / 255.0;
          for (const auto plane : {&PlaneSet::Color, &PlaneSet::Opacity}) {
            for (int32_t c = 0; c < kRGBChannels; ++c) {
              ASSERT_NEAR(Sample((after.Planes().*plane)(), c, x, y),
                          weight * Sample((source.*plane)(), c, x, y) +
                              kept * Sample((before.Planes().*plane)(), c, x, y),
                          tolerance)
                  << "at " << x << ", " << y << " of source " << &source - sources;
            }
          }
        });
      }
    }
  }
}

TEST_F(MarkTest, ASolidMarkGivesTheBytesOfTheFullComposition) {
  PixelBufferLayout planar = kPageLayout;
  planar.planar = true;
  for (const Fixed16_16 alpha : {1_fx, 0.5_fx}) {
    Canvas direct(ctx, kArea), composed(ctx, kArea, planar);
    // Both canvases get the same noise and the same mark but are set up with separate layouts.
    // There is no tolerance, so painting into either has to round alike.
    for (Canvas* canvas : {&direct, &composed}) {
      Scribble(canvas->Planes(), 1);
      PlaneWalkerGroup mark(ctx, heap);
      FunctionPainter coverage(mark, kArea, Stripes);
      PaintComposition(canvas->Group(), mark, canvas->Everywhere(),
                       {coverage, MakeOpacityPainter(mark, alpha), MakeSolidColorPainter(mark, kOrange)});
    }
    ForEachPixel(kArea,
                 [&](int32_t x, int32_t y) { ASSERT_EQ(direct.ColorAt(x, y), composed.ColorAt(x, y)); });
  }
}

TEST_F(MarkTest, HalfBlackOnWhitePaperIs128AndStaysInsideTheClip) {
  Canvas page(ctx, kArea);
  const IntRect painted = PaintComposition(page.Group(), walkers, ClipRegion::InitFromRect({100, 0, 200, 10}),
                                           {MakeFullCoveragePainter(), MakeOpacityPainter(walkers, 0.5_fx),
                                            MakeSolidColorPainter(walkers, kBlack)});
  EXPECT_EQ(painted, (IntRect{100, 3, 120, 10}));
  ForEachPixel(kArea, [&](int32_t x, int32_t y) {
    ASSERT_EQ(page.ColorAt(x, y), (painted.Contains(IntPoint{x, y}) ? DeviceColor{128, 128, 128} : kWhite));
  });
}

TEST_F(MarkTest, ASourceWithoutShapeLendsItsOpacityToATargetThatHasNothingElse) {
  Canvas picture(ctx, kArea, kTranslucentLayout);
  Scribble(picture.Planes(), 5);
  for (const OpacityMode opacity : {OpacityMode::Absent, OpacityMode::SameAsShape}) {
    Canvas glyph(ctx, kArea, {.shape = ShapeMode::OneChannel, .opacity = opacity});
    PlaneWalkerGroup mark(ctx, heap);
    FunctionPainter coverage(mark, kArea, Stripes);
    PaintComposition(glyph.Group(), mark, glyph.Everywhere(),
                     {coverage, MakeFullCoveragePainter(), picture.Group().MakePainter(mark)});
    ForEachPixel(kArea, [&](int32_t x, int32_t y) {
      // A stripe of 200 under an opacity of 128 gives about 100.
      ASSERT_NEAR(*glyph.Planes().shape->At(x, y), Stripes(x, y) * Sample(*picture.Planes().opacity, 0, x, y),
                  1);
    });
  }
}

TEST_F(MarkTest, AShapeTimesAColourIsAColourSourceThatLetsTheBackdropThrough) {
  Canvas page(ctx, kArea);
  FunctionPainter shape(walkers, kArea, Stripes);
  page.Flood(walkers, ComposePainter(walkers, kTranslucentLayout, kArea, shape,
                                     MakeSolidColorPainter(walkers, kOrange)));
  ForEachPixel(kArea, [&](int32_t x, int32_t y) {
    // A stripe of 128 gives 255 - 135 * 128 / 255, about 187, so the white shows through where the
    // shape is partial.
    ASSERT_NEAR(page.ColorAt(x, y).green, 255 + (kOrange.green - 255) * Stripes(x, y) / 255.0, 1);
  });
}

TEST_F(MarkTest, ConstantCoverageDimsASolidColour) {
  Canvas page(ctx, kArea);
  // Half coverage at full opacity has to give the same 128 as full coverage at half opacity.
  PaintComposition(page.Group(), walkers, page.Everywhere(),
                   {MakeConstantShapePainter(walkers, 0.5_fx), MakeFullCoveragePainter(),
                    MakeSolidColorPainter(walkers, kBlack)});
  ForEachPixel(kArea, [&](int32_t x, int32_t y) { ASSERT_EQ(page.ColorAt(x, y).red, 128); });
}

}  // namespace
}  // namespace qv::im
