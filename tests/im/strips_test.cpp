// A view is drawn in whatever strips scrolling exposes, so no painter's pixels may depend on its band.

#include "canvas.h"
#include "im/image_painters.h"
#include "im/path_painting.h"
#include "im/pattern_tiler.h"
#include "im/raster_geometry.h"
#include "im/shading.h"

namespace qv::im {
namespace {

// The page starts left of and above the origin, so painters also meet negative coordinates. It is
// 64 pixels wide and 48 high.
constexpr IntRect kPage{-6, -4, 58, 44};

// Paints the same thing once on a canvas for the whole page and again on a small canvas for each
// piece of it. `paint` therefore runs many times and has to give the same picture each time,
// whatever bounds its canvas has.
class Strips : public PixelTest {
 protected:
  /// Compares what `paint` makes of the whole page with what it makes of columns, rows and tiles.
  void ExpectNoSeams(const std::function<void(Canvas&)>& paint) {
    const TransientHeap::Frame whole_frame(ctx.Arena());
    Canvas whole(ctx, kPage);
    paint(whole);
    // Two blank pictures would agree pixel for pixel, so the whole page must first show something
    // other than white.
    int inked = 0;
    ForEachPixel(kPage, [&](int32_t x, int32_t y) { inked += whole.ColorAt(x, y) != kWhite; });
    ASSERT_GT(inked, 0);

    // One-pixel columns and rows put a seam at each pixel boundary, while 13 by 11 tiles cut both
    // ways at once.
    for (const IntPoint size : {IntPoint{1, kPage.Height()}, {kPage.Width(), 1}, {13, 11}}) {
      for (int32_t top = kPage.y0; top < kPage.y1; top += size.y) {
        for (int32_t left = kPage.x0; left < kPage.x1; left += size.x) {
          const TransientHeap::Frame frame(ctx.Arena());
          // The last tiles are cut to the page: the fifth column starts at 46 and would end at 59,
          // but stops at 58.
          Canvas strip(ctx, IntersectRect({left, top, left + size.x, top + size.y}, kPage));
          paint(strip);
          ForEachPixel(strip.Group().Bounds(), [&](int32_t x, int32_t y) {
            ASSERT_EQ(strip.ColorAt(x, y), whole.ColorAt(x, y))
                << x << ", " << y << " in strips of " << size.x << " by " << size.y;
          });
        }
      }
    }
  }

  /// Reduces noise as the image pipes do: each sample is the mean of as much of its block as was decoded.
  DecodedImage Decode(PlaneWalkerGroup& mark, const ImageFormat& format, const Matrix& matrix,
                      Canvas& canvas) {
    // The placement depends on the canvas's bounds, so a strip may get other samples than the
    // whole page. It is made in `mark`, as the buffer is, to last beyond this call.
    const auto& placement = mark.New<ImagePlacement>(PlaceImage(format, matrix, canvas.Group().Bounds()));
    const int32_t channels = format.bits_per_pixel == 24 ? kRGBChannels : 1;
    const auto& buffer =
        mark.New<PixelBuffer>(ctx, mark.Heap(), placement.ReducedSamples(), ImageLayout(channels));
    const int32_t block = 1 << placement.reduction_shift;
    ForEachPixel(buffer.Bounds(), [&](int32_t x, int32_t y) {
      // A block on the edge of the decoded samples is cut, and the sum is divided by what is left.
      // With a shift of 2, sample 1 covers columns 4 to 7; if decoding starts at 6, only columns 6
      // and 7 count.
      const IntRect decoded =
          IntersectRect({x * block, y * block, (x + 1) * block, (y + 1) * block}, placement.samples);
      int32_t sum = 0;
      ForEachPixel(decoded, [&](int32_t i, int32_t j) { sum += Noise(i, j); });
      std::fill_n(buffer.Raster().At(x, y), channels, sum / (decoded.Width() * decoded.Height()));
    });
    return {placement, buffer};
  }
};

TEST_F(Strips, ImagesStencilsAndMasks) {
  const struct {
    int32_t width, height;
    Matrix matrix;
  } cases[] = {{7, 5, RealMatrix(50.3, 0, 0, -37.1, 1.2, 39.7)},      // Enlarged.
               {40, 30, RealMatrix(40, 0, 0, -30, 2.5, 35.5)},        // Pixel centres between samples.
               {71, 55, RealMatrix(-41.3, 0, 0, 33.9, 47.1, 2.3)},    // Filtered.
               {203, 157, RealMatrix(33.1, 0, 0, -25.7, 8.6, 30.2)},  // Reduced, and then filtered.
               {300, 31, RealMatrix(45, 0, 0, -27, 3.4, 33.1)},       // Far finer across than down.
               {90, 70, RealMatrix(31, 17, 13, -24, 4.3, 22.6)},
               {1, 9, RealMatrix(0, 30.4, 20.7, 0, 9.1, 3.3)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
    for (const bool masked : {false, true}) {
      ExpectNoSeams([&](Canvas& canvas) {
        PlaneWalkerGroup mark(ctx);
        // The mask is 3 samples wider and 2 higher than the image but is placed by the same
        // matrix, so their samples do not line up.
        const DecodedImage mask = Decode(mark, {c.width + 3, c.height + 2, 8}, c.matrix, canvas);
        ComposeImageMaskPainter(ctx, canvas.Group(), canvas.Everywhere(),
                                Decode(mark, {c.width, c.height, 24}, c.matrix, canvas),
                                masked ? &mask : nullptr);
      });
    }
    ExpectNoSeams([&](Canvas& canvas) {
      PlaneWalkerGroup mark(ctx);
      // `Decode` looks at the depth only to choose the number of channels, so this one-bit stencil
      // gets noise of many levels in its single channel.
      const DecodedImage stencil = Decode(mark, {c.width, c.height, 1}, c.matrix, canvas);
      PaintComposition(canvas.Group(), mark, canvas.Everywhere(),
                       {ComposeImagePainter(mark, canvas.Group().Bounds(), stencil),
                        MakeFullCoveragePainter(), MakeSolidColorPainter(mark, kBlack)});
    });
  }
}

// Round numbers put pixel centres exactly on a shading's boundaries and between two of its colours.
TEST_F(Strips, Shadings) {
  // Copies the shading's one component to red, green and blue, so a difference in the component is
  // not hidden by a colour conversion.
  struct Grey final : color::FixedConverter {
    Grey() : ColorConverter(1, kRGBChannels) {}
    void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override {
      std::fill_n(dst, kRGBChannels, *src);
    }
  } grey;
  // The first axis is 768 long, so under the default matrix a pixel moves only 1/768 along it. The
  // second has its ends on pixel centres, and the third runs from right to left.
  const AxialShadingParams axes[] = {{{-10_fx, 0_fx}, {758_fx, 0_fx}},
                                     {{0.5_fx, 0.5_fx}, {30.5_fx, 30.5_fx}},
                                     {{45.5_fx, 3_fx}, {6.5_fx, 3_fx}}};
  // The first two pairs are concentric. In the third the centres are 30 apart and the radii differ
  // by 18, so neither circle holds the other. In the last both numbers are 15, so the starting
  // point lies on the edge of the larger circle.
  const RadialShadingParams circles[] = {{{20.5_fx, 20.5_fx}, 5_fx, {20.5_fx, 20.5_fx}, 25_fx},
                                         {{7.5_fx, 7.5_fx}, 0_fx, {7.5_fx, 7.5_fx}, 512_fx},
                                         {{5.5_fx, 15.5_fx}, 3_fx, {35.5_fx, 15.5_fx}, 21_fx},
                                         {{10.5_fx, 20.5_fx}, 0_fx, {25.5_fx, 20.5_fx}, 15_fx}};
  for (const SmoothShade& shade :
       {SmoothShade{.converter = &grey},
        {.matrix = RealMatrix(3, 0, 0, 3, -1, -1), .converter = &grey, .extend_start = true},
        {.matrix = RealMatrix(0.8, 0.6, -0.6, 0.8, 12, -3),
        .converter = &grey,
        .bbox = {{2_fx, 3_fx, 40_fx, 30_fx}}}}) {
    const auto expect = [&](auto make, const auto& geometry) {
      ExpectNoSeams([&](Canvas& canvas) {
        PlaneWalkerGroup mark(ctx);
        canvas.Flood(mark, make(mark, canvas.Group().Bounds(), shade, geometry));
      });
    };
    for (const AxialShadingParams& axis : axes) expect(MakeAxialShadingPainter, axis);
    for (const RadialShadingParams& pair : circles) expect(MakeRadialShadingPainter, pair);
  }
}

TEST_F(Strips, Patterns) {
  constexpr FixedRect kBox{0_fx, 0_fx, 9_fx, 7_fx};
  const auto draw_cell = [&](TransparencyGroup& group, const Matrix& matrix, const IntRect&) {
    FillPathWithColor(ctx, group, PathFromRect(ctx, {0.4_fx, 0.3_fx, 8.5_fx, 6.4_fx}).All(), matrix,
                      FillRule::NonZero, {200, 30, 90});
  };
  // Cells first abut exactly. Then they are turned, with a negative step of 6.5 that is shorter
  // than the box's 7. Next they shrink to 0.9 by 1.4 pixels, and last they grow to about 182 by
  // 141, larger than the page.
  for (const TilingPattern& pattern :
       {TilingPattern{kBox, {9_fx, 7_fx}},
        {kBox, {11.3_fx, -6.5_fx}, RealMatrix(0.8, 0.6, -0.6, 0.8, 0.3, 5)},
        {kBox, {9_fx, 7_fx}, RealMatrix(0.1, 0, 0, 0.2)},
        {kBox, {9_fx, 7_fx}, RealMatrix(16.1, 12.2, -12.2, 16.1, 25.3, 20.1)}}) {  // Too large for a raster.
    ExpectNoSeams([&](Canvas& canvas) {
      PlaneWalkerGroup mark(ctx);
      canvas.Flood(mark, MakePatternTiler(mark, canvas.Group().Bounds(), pattern, draw_cell));
    });
  }
}

}  // namespace
}  // namespace qv::im
