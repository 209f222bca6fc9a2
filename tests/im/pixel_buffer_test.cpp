/*
 * Checks how pixel buffers lay out their planes, how a constant buffer shares one pixel and which
 * sizes are refused. Strides and plane pointers are compared with values worked out from the
 * bounds and the layout, and Try hands back a refusal as a value to compare.
 */
#include "im/pixel_buffer.h"

#include "canvas.h"

namespace qv::im {
namespace {

using PixelBufferTest = PixelTest;

TEST_F(PixelBufferTest, LaysOutPlanesAsAsked) {
  constexpr IntRect kBounds{10, 20, 15, 23};
  const PixelBuffer page(ctx, heap, kBounds, kPageLayout);
  // Five pixels of 3 bytes take 15, padded to a row of 16. With 4 bytes a pixel, as below, 20
  // needs no padding.
  EXPECT_EQ(page.WritePlanes().color->layout, LERGBLayout(3, 16));
  // Without opacity of its own, the page lets readers see a shared full plane and gives writers
  // none.
  EXPECT_EQ(page.ReadPlanes().opacity, &kFullPlane);
  EXPECT_EQ(page.WritePlanes().opacity, nullptr);

  PixelBufferLayout padded = kPageLayout;
  padded.first_channel = 1;
  padded.storage_channels = 4;
  EXPECT_EQ(PixelBuffer(ctx, heap, kBounds, padded).WritePlanes().color->layout, LERGBLayout(4, 20));

  const HeapPixelBuffer planar(ctx, kBounds, kTranslucentLayout, InitialPixels::Zero);
  EXPECT_EQ(planar.WritePlanes().opacity->layout, MaskLayout(8));
  // Rows of 5 bytes are padded to 8, so the 3 rows of one colour plane take 24.
  EXPECT_EQ(planar.WritePlanes().color->layout, (PlaneLayout{3, 24, 24, 1, 8}));
  EXPECT_EQ(*planar.Raster().Channel(3).At(14, 22), 0);

  const PixelBuffer opaque(ctx, heap, kBounds,
                           {.shape = ShapeMode::Full, .opacity = OpacityMode::SameAsShape});
  EXPECT_EQ(opaque.ReadPlanes().opacity, &kFullPlane);
  EXPECT_EQ(opaque.WritePlanes().opacity, nullptr);
}

TEST_F(PixelBufferTest, AConstantBufferIsOnePixelWhateverItsBounds) {
  PixelBufferLayout layout = kPageLayout;
  layout.constant_in_x = layout.constant_in_y = true;
  const PixelBuffer buffer(ctx, heap, kUnboundedRect, layout);
  EXPECT_EQ(buffer.Raster().At(INT32_MAX, 0), buffer.Raster().At(-5, INT32_MAX));
}

TEST_F(PixelBufferTest, RefusesSizesThatAreNegativeOrTooLarge) {
  const auto allocate = [&](IntRect bounds, const PixelBufferLayout& layout) {
    return Try(ctx, [&] { PixelBuffer(ctx, heap, bounds, layout); });
  };
  // A width of zero is accepted; only a negative one is refused.
  EXPECT_EQ(allocate({5, 5, 5, 9}, kPageLayout), std::nullopt);
  for (const IntRect bounds :
       {IntRect{5, 5, 4, 9}, {0, 0, 65536, 21845}, {0, 0, INT32_MAX, 1}, kUnboundedRect}) {
    EXPECT_EQ(allocate(bounds, kPageLayout), ErrorRecord(RuntimeCode::OperationFailed));
  }
  // One plane of 2^29 bytes would fit, but opacity and three colours come to 2^31, one more than
  // INT32_MAX.
  EXPECT_EQ(allocate({0, 0, 32768, 16384}, kTranslucentLayout), ErrorRecord(RuntimeCode::OperationFailed));
}

}  // namespace
}  // namespace qv::im
