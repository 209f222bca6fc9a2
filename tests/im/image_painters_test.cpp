/*
 * Tests how an image is placed on a page and then painted there. PlaceImage settles which samples
 * are needed, how far they are reduced and which matrix is left over, and the first tests look at
 * that result alone. The painting tests pass through Decode, which fills a buffer of the placed
 * size in place of a real decoder, and then compare single pixels of the page with fixed values.
 */
#include "im/image_painters.h"

#include "canvas.h"

namespace qv::im {
namespace {

constexpr IntRect kPage{0, 0, 40, 40};

TEST(ImagePlacement, DecodesNoMoreThanTheDeviceCanShow) {
  const Matrix quarter_size = RealMatrix(100, 0, 0, -50, 0, 50);
  const ImagePlacement plain = PlaceImage({400, 200, 24}, quarter_size, kUnboundedRect);
  EXPECT_EQ(plain.reduction_shift, 2);
  EXPECT_EQ(plain.ReducedSamples(), (IntRect{0, 0, 100, 50}));
  // The reduction takes up the whole scale of 4, and the flip cancels because image rows run
  // downwards while those of the unit square run up.
  EXPECT_EQ(plain.matrix, Matrix());

  const ImagePlacement jpeg =
      PlaceImage({1599, 799, 24, true}, RealMatrix(99, 0, 0, -49, 0, 49), kUnboundedRect);
  // The scale of about 16 splits into 8 and then 2. At an eighth, 1599 by 799 rounds up to 200 by
  // 100.
  EXPECT_EQ(jpeg.dct_shift, 3);
  EXPECT_EQ(jpeg.reduction_shift, 1);
  EXPECT_EQ(jpeg.samples, (IntRect{0, 0, 200, 100}));

  // One pixel to spare on each side, and then whole bytes.
  EXPECT_EQ(PlaceImage({100, 50, 1}, quarter_size, {20, 10, 30, 20}).samples, (IntRect{16, 9, 32, 21}));
  EXPECT_EQ(PlaceImage({400, 200, 8}, quarter_size, {20, 10, 30, 20}).ReducedSamples(),
            (IntRect{19, 9, 31, 21}));

  EXPECT_EQ(PlaceImage({400, 40'000, 8}, RealMatrix(100, 0, 0, -10'000, 0, 10'000), kUnboundedRect)
                .ReducedSamples(),
            (IntRect{0, 0, 100, 10'000}));
}

TEST(ImagePlacement, IsEmptyForWhatCannotShow) {
  // In turn: right of the page, two matrices without an inverse, and a far corner at 62767, beyond
  // what 16.16 fixed point holds.
  for (const Matrix& matrix : {RealMatrix(10, 0, 0, 10, 50, 0), RealMatrix(10, 10, 10, 10),
                               RealMatrix(0, 0, 0, 0), RealMatrix(30000, 0, 0, 30000, 32767, 32767)}) {
    EXPECT_TRUE(PlaceImage({100, 100, 8}, matrix, kPage).IsEmpty());
  }
  // This one would lie on the page; its size rules it out, with about 2^40 bits in a single row.
  EXPECT_TRUE(PlaceImage({INT32_MAX, INT32_MAX, 512, true}, RealMatrix(40, 0, 0, 40), kPage).IsEmpty());
}

class ImagePaintersTest : public PixelTest {
 protected:
  /// An image whose samples, row by row, are the same in every channel.
  DecodedImage Decode(int32_t width, std::initializer_list<uint8_t> samples, int32_t channels,
                      const Matrix& matrix) {
    const ImageFormat format{width, static_cast<int32_t>(samples.size()) / width, 8 * channels};
    const auto& placement = walkers.New<ImagePlacement>(PlaceImage(format, matrix, kPage));
    const auto& buffer =
        walkers.New<PixelBuffer>(ctx, heap, placement.ReducedSamples(), ImageLayout(channels));
    // Buffer coordinates index the samples directly, which holds as long as the placement does not
    // reduce the image. An empty placement fills nothing.
    ForEachPixel(buffer.Bounds(), [&](int32_t x, int32_t y) {
      std::fill_n(buffer.Raster().At(x, y), channels, samples.begin()[y * width + x]);
    });
    return {placement, buffer};
  }

  void ExpectRow(int32_t y, std::initializer_list<std::pair<int32_t, int>> greys) {
    for (const auto& [x, grey] : greys) EXPECT_NEAR(page.ColorAt(x, y).green, grey, 1) << x << ", " << y;
  }

  /// Covers the columns from 9.5 to 29.5 and the rows from 10 to 30.
  const Matrix upright = RealMatrix(20, 0, 0, -20, 9.5, 30);
  Canvas page{ctx, kPage};
};

TEST_F(ImagePaintersTest, AnImageHasItsFirstRowOnTopAndSoftEdges) {
  EXPECT_EQ(ComposeImageMaskPainter(ctx, page.Group(), page.Everywhere(),
                                    Decode(2, {0, 50, 100, 150}, 3, upright), nullptr),
            (IntRect{9, 10, 30, 30}));
  // Column 9 is half covered, so 0 over white gives 128; in column 29 a 50 gives 152.
  ExpectRow(10, {{8, 255}, {9, 128}, {10, 0}, {28, 50}, {29, 152}, {30, 255}});
  ExpectRow(29, {{10, 100}, {28, 150}});
}

TEST_F(ImagePaintersTest, AStripHasHardEdges) {
  ComposeImageMaskPainter(ctx, page.Group(), page.Everywhere(), Decode(2, {0, 50}, 3, upright), nullptr);
  // Columns 9 and 29 are half covered here too, but an image of a single row fills them whole.
  ExpectRow(20, {{8, 255}, {9, 0}, {29, 50}, {30, 255}});
}

TEST_F(ImagePaintersTest, AMaskHasItsOwnResolution) {
  const DecodedImage mask = Decode(4, {255, 0, 128, 255}, 1, upright);
  ComposeImageMaskPainter(ctx, page.Group(), page.Everywhere(), Decode(1, {0}, 3, upright), &mask);
  ExpectRow(20, {{9, 128}, {12, 0}, {17, 255}, {22, 127}, {27, 0}});
}

TEST_F(ImagePaintersTest, AStencilIsCoverageAndOneOutOfSightIsNothing) {
  for (const Matrix& matrix : {upright, RealMatrix(20, 0, 0, 20, 100, 0)}) {
    // The page is not cleared between the two rounds, so the second image, placed from column 100
    // on, must leave the marks of the first as they are.
    PlaneWalkerGroup mark(ctx, heap);
    PaintComposition(page.Group(), mark, page.Everywhere(),
                     {ComposeImagePainter(mark, kPage, Decode(2, {255, 0, 0, 255}, 1, matrix)),
                      MakeFullCoveragePainter(), MakeSolidColorPainter(mark, kBlack)});
    ExpectRow(12, {{8, 255}, {9, 128}, {12, 0}, {25, 255}});
    ExpectRow(25, {{12, 255}, {25, 0}});
  }
}

}  // namespace
}  // namespace qv::im
