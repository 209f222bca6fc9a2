/*
 * Draws to a window bitmap in three ways, as a plain rectangle, from a group's painter and by
 * exclusive or, and checks each byte triple that the window shows. The fixture's surface starts
 * black, and its region has a hole. `ExpectSurface` wants the drawn colour where the band and
 * region allow it and black elsewhere, so it also catches pixels written outside them.
 */
#include "im/surface_encoders.h"

#include "canvas.h"
#include "im/compositions.h"

namespace qv::im {
namespace {

using pdf::viewer::Region;

/// A black surface that shows the device pixels kShown, and a region with a hole in it.
class SurfaceEncoderTest : public PixelTest {
 protected:
  static constexpr IntRect kShown{100, -20, 137, 0};
  static constexpr IntRect kHole{110, -15, 120, -10};
  static constexpr IntRect kBand{90, -18, 130, 50};
  // A row of 37 pixels takes 111 bytes, and one byte of padding brings it to a multiple of 4.
  static constexpr ptrdiff_t kRowStride = 112;

  SurfaceEncoderTest() { region.CombineWith(Region(ctx, kHole), pdf::viewer::RegionOperation::Difference); }

  void ExpectSurface(const std::function<DeviceColor(int32_t x, int32_t y)>& drawn) {
    ForEachPixel(kShown, [&](int32_t x, int32_t y) {
      // Rows run from the top down, and a pixel's bytes are blue, green, red.
      const uint8_t* pixel = &bits[(y - kShown.y0) * kRowStride + (x - kShown.x0) * 3];
      const bool is_visible = kBand.Contains(IntPoint{x, y}) && !kHole.Contains(IntPoint{x, y});
      ASSERT_EQ((DeviceColor{pixel[2], pixel[1], pixel[0]}), is_visible ? drawn(x, y) : kBlack)
          << x << ", " << y;
    });
  }

  std::vector<uint8_t> bits = std::vector<uint8_t>(kRowStride * kShown.Height());
  WinSurface surface{bits.data(), kShown.Width(), kShown.Height(), kRowStride, {kShown.x0, kShown.y0}};
  Region region{ctx, {0, -100, 200, 100}};
};

TEST_F(SurfaceEncoderTest, FillsWhatIsVisibleOfARectangle) {
  FillSurfaceRect(surface, DeviceColor::FromFixed(1_fx, 0.5_fx, 0_fx), kBand, region);
  // Half of 255 is 127.5, and the expected 127 shows that the conversion rounds down.
  ExpectSurface([](int32_t, int32_t) { return DeviceColor{255, 127, 0}; });
}

TEST_F(SurfaceEncoderTest, CopiesAGroupOfAnyLayout) {
  for (const PixelBufferLayout& layout : {kPageLayout, ImageLayout(3), kTranslucentLayout}) {
    Canvas page(ctx, kBand, layout);
    ForEachPixel(kBand, [&](int32_t x, int32_t y) {
      for (int32_t c = 0; c < 3; ++c)
        *page.Planes().color->Channel(c).At(x, y) = Noise(x, y, c + layout.reversed);
    });
    EncodeVisibleBand(surface, walkers, page.Group().MakePainter(walkers), kUnboundedRect, region);
    ExpectSurface([&](int32_t x, int32_t y) { return page.ColorAt(x, y); });
  }
}

TEST_F(SurfaceEncoderTest, AnOverlayDrawnTwiceIsGone) {
  // Of each eight columns two are empty, two fully covered and four noisy, so both the extremes
  // and partial coverage are tried.
  constexpr auto kCoverage = [](int32_t x, int32_t y) -> uint8_t {
    return x % 8 < 2 ? 0 : x % 8 < 4 ? 255 : Noise(x, y);
  };
  const auto toggle = [&] {
    PlaneWalkerGroup overlay(ctx, heap);
    FunctionPainter shape(overlay, kBand, kCoverage);
    RasterPainter& red = MakeSolidColorPainter(overlay, {255, 0, 0});
    EncodeXORToSurface(surface, overlay, ComposePainter(overlay, kPageLayout, kBand, shape, red), kBand,
                       region);
  };
  toggle();
  // On black, exclusive or leaves the overlay's own value, which is red scaled by coverage.
  ExpectSurface([&](int32_t x, int32_t y) { return DeviceColor{kCoverage(x, y), 0, 0}; });
  // The same values applied again cancel out, since v ^ v is 0; this needs both drawings to be
  // identical.
  toggle();
  ExpectSurface([](int32_t, int32_t) { return kBlack; });
}

}  // namespace
}  // namespace qv::im
