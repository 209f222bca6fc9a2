/*
 * Tests the samplers that fetch an image's pixels for device pixels through a matrix. A test fills
 * a raster from a Picture, asks MakePDFImageSampler or MakeImageSampler for a sampler, then
 * samples spans and reads the results from Output, mostly by way of ForEachSample. Expected values
 * come from the same Picture mapped back through the inverse matrix: the pixel under a centre, the
 * average of the covered area, or a point on a ramp. The last test leaves the samplers aside and
 * looks at the margins written around a raster.
 */
#include "im/image_sampler.h"

#include "canvas.h"
#include "im/inverse_mapping.h"
#include "im/raster_margins.h"

namespace qv::im {
namespace {

using Picture = std::function<double(int32_t x, int32_t y, int32_t channel)>;

class ImageSamplerTest : public PixelTest {
 protected:
  /// Owns its memory to the byte, so that the sanitizer sees a read beyond it.
  HeapPixelBuffer& MakeRaster(const IntRect& bounds, const PixelBufferLayout& layout,
                              const Picture& picture) {
    auto& raster = walkers.New<HeapPixelBuffer>(ctx, bounds, layout);
    // The cast keeps just eight bits, so a picture must stay within 0 and 255; the ramp used below
    // ends at 10 * 23.5 = 235.
    ForEachPixel(bounds, [&](int32_t x, int32_t y) {
      for (int32_t c = 0; c < layout.storage_channels; ++c) {
        *raster.Raster().Channel(c).At(x, y) = static_cast<uint8_t>(std::lround(picture(x, y, c)));
      }
    });
    return raster;
  }

  /// Samples each row in two pieces, and calls check(x, y, channel, sample) for all of it.
  static void ForEachSample(base_image_sampler& sampler,
                            const std::function<void(int32_t, int32_t, int32_t, int)>& check) {
    const IntRect area = sampler.Bounds();
    ForEachPixel(area, [&](int32_t x, int32_t y) {
      // A row narrower than three pixels has its middle at its left end. The first span is then
      // empty and the second takes the row whole.
      const int32_t middle = area.x0 + area.Width() / 3;
      // A piece is sampled when the walk comes to its first pixel, so the walk must go from left
      // to right. The open ends leave it to the sampler to stay within its bounds.
      if (x == area.x0) sampler.SampleSpan({y, INT32_MIN, middle});
      if (x == middle) sampler.SampleSpan({y, middle, INT32_MAX});
      for (int32_t c = 0; c < sampler.Output().layout.channels; ++c)
        check(x, y, c, *sampler.Output().Channel(c).At(x, y));
    });
  }

  static constexpr IntRect kClip{-100, -100, 100, 100};
  const Picture noise = [](int32_t x, int32_t y, int32_t c) { return Noise(x, y, c); };
};

TEST_F(ImageSamplerTest, ChunkyColourTakesThePixelUnderEachCentre) {
  constexpr IntRect kSource{3, 5, 13, 12};
  const PixelBuffer& raster = MakeRaster(kSource, ImageLayout(3), noise);
  struct Case {
    Matrix matrix;
    IntRect bounds;
    IntPoint (*source_of)(int32_t x, int32_t y);
  };
  const Case cases[] = {{{},
                         kSource,
                         [](int32_t x, int32_t y) {
                           return IntPoint{x, y};
                         }},
                        {RealMatrix(2, 0, 0, -3, 0, 60),
                         {6, 24, 26, 45},
                         [](int32_t x, int32_t y) {
                           // The centre of device row y maps to (59.5 - y) / 3, whose whole part
                           // is (59 - y) / 3. Device row 24 thus shows source row 11, the last
                           // one, and row 44 shows row 5, the first.
                           return IntPoint{x / 2, (59 - y) / 3};
                         }},
                        {RealMatrix(0, 1, -1, 0, 20, 0), {8, 3, 15, 13}, [](int32_t x, int32_t y) {
                           return IntPoint{y, 19 - x};
                         }}};
  for (const Case& c : cases) {
    base_image_sampler& sampler = MakePDFImageSampler(ctx, heap, {c.matrix, raster, kSource, kClip});
    EXPECT_EQ(sampler.Bounds(), c.bounds);
    ForEachSample(sampler, [&](int32_t x, int32_t y, int32_t channel, int sample) {
      ASSERT_EQ(sample, noise(c.source_of(x, y).x, c.source_of(x, y).y, channel));
    });
  }
}

TEST_F(ImageSamplerTest, AReducedMaskIsTheAverageOfEachBlock) {
  // Both sides are multiples of 16, so the largest block still fits a whole number of times and no
  // device pixel is covered in part.
  constexpr IntRect kSource{0, 0, 96, 48};
  const PixelBuffer& raster = MakeRaster(kSource, ImageLayout(1), noise);
  for (const int32_t n : {1, 2, 4, 8, 16}) {
    for (const bool turned : {false, true}) {
      const double s = 1.0 / n;
      const Matrix matrix = turned ? RealMatrix(0, s, s, 0) : RealMatrix(s, 0, 0, s);
      ForEachSample(MakePDFImageSampler(ctx, heap, {matrix, raster, kSource, kClip}),
                    [&](int32_t x, int32_t y, int32_t, int sample) {
                      // The turned matrix exchanges the axes, and swapping back lets one block
                      // formula serve both.
                      if (turned) std::swap(x, y);
                      double sum = 0;
                      ForEachPixel({x * n, y * n, (x + 1) * n, (y + 1) * n},
                                   [&](int32_t i, int32_t j) { sum += noise(i, j, 0); });
                      ASSERT_EQ(sample, std::lround(sum / (n * n))) << n;
                    });
    }
  }
}

// What a device pixel covers along one axis of the picture [lo, hi), from `from` to `to`: that part of the
// picture, or the pixel under its centre where it covers less than one.
std::pair<double, double> Covered(double from, double to, int32_t lo, int32_t hi) {
  // A stretch from 3.2 to 4.1 has its centre at 3.65 and so yields pixel 3, as [3, 4). The clamp
  // is for a centre that falls outside the picture.
  if (to - from <= 1) {
    const double nearest = std::clamp(std::floor((from + to) / 2), double(lo), double(hi - 1));
    return {nearest, nearest + 1};
  }
  // Off the picture the ends cross: 0.5 to 1.9 against a picture from 2 to 61 gives {2, 1.9},
  // which the caller has to catch.
  return {std::max(from, double(lo)), std::min(to, double(hi))};
}

// The exact average of what a device pixel covers: its square mapped back onto the picture.
double CoveredAverage(const Matrix& matrix, const IntRect& picture, int32_t x, int32_t y,
                      const std::function<double(int32_t, int32_t)>& sample) {
  // The spread of the corners is the exact footprint only for matrices that keep the axes or swap
  // them; under another turn it would be a box around the footprint.
  const Quad corners = InverseMapping(matrix).MapCorners({x, y, x + 1, y + 1});
  const auto [left, right] = std::ranges::minmax(corners.x);
  const auto [top, bottom] = std::ranges::minmax(corners.y);
  const auto [x0, x1] = Covered(left, right, picture.x0, picture.x1);
  const auto [y0, y1] = Covered(top, bottom, picture.y0, picture.y1);
  if (x0 >= x1 || y0 >= y1) return -1;  // Off the picture, where the nearest pixel stands in.
  double sum = 0;
  for (int32_t j = static_cast<int32_t>(std::floor(y0)); j < y1; ++j) {
    for (int32_t i = static_cast<int32_t>(std::floor(x0)); i < x1; ++i) {
      // The overlap of source pixel i with the footprint. From 2.4 to 4.1 the widths are 0.6, 1
      // and 0.1, which add up to 1.7.
      const double width = std::min(x1, i + 1.0) - std::max(x0, double(i));
      const double height = std::min(y1, j + 1.0) - std::max(y0, double(j));
      sum += width * height * sample(i, j);
    }
  }
  // Dividing by the area inside the picture makes a pixel on its edge the mean of what it does
  // cover, without a share of what lies outside.
  return sum / ((x1 - x0) * (y1 - y0));
}

TEST_F(ImageSamplerTest, AReductionAveragesWhatEachDevicePixelCovers) {
  constexpr IntRect kSource{2, 3, 61, 47};
  // Reduced along both axes or one, upright, mirrored or turned; some enlarged along the other.
  const Matrix matrices[] = {
      RealMatrix(0.8, 0, 0, 0.8, 0.3, -0.2),    RealMatrix(0.55, 0, 0, -0.7, 1.7, 40.1),
      RealMatrix(-0.6, 0, 0, 2.3, 50.2, -9.6),  RealMatrix(0, 0.75, -0.62, 0, 40.4, 0.9),
      RealMatrix(0, -1.8, 0.41, 0, 0.2, 100.3), RealMatrix(0.3, 0, 0, 0.45, 0.5, 0.5)};
  for (const int32_t channels : {1, 3}) {
    const PixelBuffer& raster = MakeRaster(kSource, ImageLayout(channels), noise);
    for (const Matrix& matrix : matrices) {
      int checked = 0;
      ForEachSample(MakePDFImageSampler(ctx, heap, {matrix, raster, kSource, kClip}),
                    [&](int32_t x, int32_t y, int32_t channel, int sample) {
                      const double expected = CoveredAverage(
                          matrix, kSource, x, y,
                          [&](int32_t i, int32_t j) { return noise(i, j, channels == 1 ? 0 : channel); });
                      if (expected < 0) return;
                      ++checked;
                      // Weights in steps of 1/256 on each axis, and for colours a level between the two.
                      ASSERT_NEAR(sample, expected, channels == 1 ? 2 : 2.5)
                          << x << ", " << y << " of matrix " << &matrix - matrices;
                    });
      // Pixels off the picture are skipped above, so the count shows that enough were compared.
      // The smallest result is about 17.7 by 19.8 pixels, some 350.
      EXPECT_GT(checked, 300);
    }
  }
}

TEST_F(ImageSamplerTest, AReducedRowIsTheSameInPiecesOfAnyLength) {
  constexpr IntRect kSource{0, 0, 41, 30};
  const Matrix matrices[] = {RealMatrix(0.8, 0, 0, 0.7), RealMatrix(-0.62, 0, 0, 0.9, 30, 0),
                             RealMatrix(0, 0.75, 0.55, 0)};
  for (const int32_t channels : {1, 3}) {
    const PixelBuffer& raster = MakeRaster(kSource, ImageLayout(channels), noise);
    for (const Matrix& matrix : matrices) {
      base_image_sampler& sampler = MakePDFImageSampler(ctx, heap, {matrix, raster, kSource, kClip});
      const IntRect area = sampler.Bounds();
      const auto row = [&] {
        std::vector<int> samples;
        for (int32_t x = area.x0; x < area.x1; ++x) {
          for (int32_t c = 0; c < channels; ++c) {
            samples.push_back(*sampler.Output().Channel(c).At(x, area.y0));
          }
        }
        return samples;
      };
      sampler.SampleSpan({area.y0, area.x0, area.x1});
      const std::vector<int> whole = row();
      for (int32_t length = 1; length <= 9; ++length) {
        // From the right, so that a piece that writes beyond its end spoils one that is done.
        for (int32_t x = area.x1 - length; x > area.x0 - length; x -= length) {
          // With a row from 0 to 10 and a length of 4 the pieces start at 6, 2 and -2. The last
          // one hangs over the left end, so the sampler also has to cut it.
          sampler.SampleSpan({area.y0, x, x + length});
        }
        ASSERT_EQ(row(), whole) << "pieces of " << length << ", " << channels << " channels, matrix "
                                << &matrix - matrices;
      }
    }
  }
}

TEST_F(ImageSamplerTest, ThinLinesSurviveEveryReduction) {
  // Dark lines one pixel wide, every fifth column and row.
  constexpr IntRect kSource{0, 0, 200, 200};
  constexpr int32_t kLines = 40;
  const auto lines = [](int32_t x, int32_t y, int32_t) { return x % 5 == 2 || y % 5 == 2 ? 0 : 255; };
  for (const int32_t channels : {1, 3}) {
    const PixelBuffer& raster = MakeRaster(kSource, ImageLayout(channels), lines);
    for (const double scale : {0.95, 0.8, 0.66, 0.52}) {
      for (const bool turned : {false, true}) {
        const Matrix matrix = turned ? RealMatrix(0, scale, scale, 0) : RealMatrix(scale, 0, 0, scale);
        base_image_sampler& sampler = MakePDFImageSampler(ctx, heap, {matrix, raster, kSource, kSource});
        // The runs of dark pixels along a row that falls between the lines.
        const int32_t y = static_cast<int32_t>(std::floor(4.5 * scale));
        // Source row 4 lies between the dark rows 2 and 7. At 0.52 its centre falls in device row
        // 2, which covers the source from 3.85 to 5.77 and so meets no dark row.
        sampler.SampleSpan({y, sampler.Bounds().x0, sampler.Bounds().x1});
        int32_t runs = 0;
        bool dark = false;
        for (int32_t x = sampler.Bounds().x0; x < sampler.Bounds().x1; ++x) {
          // At 0.52 a device pixel covers 1.92 columns. A line shared evenly by two pixels leaves
          // each at 255 * (1 - 0.26) = 189, which still counts as dark.
          const bool now = *sampler.Output().Channel(0).At(x, y) < 200;
          // Neighbouring dark pixels make one run, so a line that falls on two pixels counts once.
          runs += now && !dark;
          dark = now;
        }
        EXPECT_EQ(runs, kLines) << channels << " channels at " << scale << (turned ? ", turned" : "");
      }
    }
  }
}

TEST_F(ImageSamplerTest, ARampStaysARampWhereItWas) {
  // Steep enough for half a source pixel to show as five levels.
  constexpr IntRect kSource{0, 0, 24, 24};
  constexpr double kSlope = 10;
  // Channel 0 rises along x and channel 1 along y. The half puts each value at its pixel's centre,
  // so the ramp at a point p is simply 10 * p.
  const PixelBuffer& raster = MakeRaster(kSource, ImageLayout(2, true), [](int32_t x, int32_t y, int32_t c) {
    return kSlope * ((c ? y : x) + 0.5);
  });
  const std::pair<FilterMode, CubicStyle> filters[] = {{FilterMode::Tent, CubicStyle::Normal},
                                                       {FilterMode::Cubic16, CubicStyle::BSpline},
                                                       {FilterMode::Cubic16, CubicStyle::Soft},
                                                       {FilterMode::Lanczos3, CubicStyle::Normal},
                                                       {FilterMode::Lanczos4, CubicStyle::Normal}};
  for (const auto& filter : filters) {
    for (const Matrix& matrix : {RealMatrix(1, 0, 0, 1, 0.3, -0.4), RealMatrix(2.7, 0, 0, -1.9, -5, 7),
                                 RealMatrix(5, 0, 0, 5, -50, -50), RealMatrix(0.8, 0, 0, 0.8, 0.1, 0),
                                 RealMatrix(1.2, 0.9, -0.9, 1.2)}) {
      // A reduction stretches the kernel beyond its last tap, which costs a little.
      const double tolerance = matrix.a < 1_fx ? 2.5 : 1.5;
      int checked = 0;
      ForEachSample(MakeImageSampler(ctx, heap, {matrix, raster, kSource, kClip}, OutsideSource::Edge,
                                     filter.first, filter.second),
                    [&](int32_t x, int32_t y, int32_t channel, int sample) {
                      const Vector2 p = InverseMapping(matrix).MapPixelCentre(x, y);
                      // Near the edge the kernels reach past the picture, where the ramp does not
                      // go on. Lanczos4 extends 4 pixels to a side, and about 5 at a scale of 0.8,
                      // so 6 are left out.
                      if (std::min(p.x, p.y) < 6 || std::max(p.x, p.y) > 18) return;
                      ++checked;
                      ASSERT_NEAR(sample, kSlope * (channel ? p.y : p.x), tolerance)
                          << "filter " << &filter - filters;
                    });
      EXPECT_GT(checked, 100);
    }
  }
}

TEST_F(ImageSamplerTest, NeverLeavesTheRasterWhateverTheMatrix) {
  // On an even grey, a sample away from 200 betrays weights that do not add up to one or a value
  // from beyond the raster.
  const Picture grey = [](int32_t, int32_t, int32_t) { return 200; };
  for (const IntRect& source : {IntRect{0, 0, 1, 1}, {-4, 8, 8, 20}, {0, 0, 80, 70}, {0, 0, 0, 0}}) {
    const PixelBuffer& raster = MakeRaster(source, ImageLayout(2, true), grey);
    for (const Matrix& matrix :
         {RealMatrix(1, 0, 0, 1), RealMatrix(0.5, 0.1, -0.1, 0.5), RealMatrix(0.01, 0, 0, 0.01),
          RealMatrix(30000, 0, 0, 0.001, -32000, 32000), RealMatrix(-20000, 9, 3, 20000, 32767, -32767)}) {
      for (const FilterMode mode : {FilterMode::Box, FilterMode::Cubic16, FilterMode::Lanczos4}) {
        const SamplerRequest request{matrix, raster, source, {-6, -6, 6, 6}, kUnboundedRect};
        base_image_sampler& sampler =
            MakeImageSampler(ctx, heap, request, OutsideSource::Margin, mode, CubicStyle::Sharper);
        // However small the picture gets, it keeps some bounds: a single pixel at a scale of 0.01
        // must still show up. An empty source has none.
        EXPECT_EQ(sampler.Bounds().IsEmpty(), source.IsEmpty());
        ForEachSample(sampler, [](int32_t, int32_t, int32_t, int sample) { ASSERT_NEAR(sample, 200, 1); });
      }
    }
    for (const int32_t channels : {1, 3}) {
      const PixelBuffer& image = MakeRaster(source, ImageLayout(channels), grey);
      for (const Matrix& matrix :
           {RealMatrix(0.5, 0, 0, 0.5), RealMatrix(0, -0.3, 0.7, 0, 4, 4), RealMatrix(0, 0.6, -0.7, 0, 6, -6),
            RealMatrix(0.01, 0, 0, -0.01), RealMatrix(30000, 0, 0, 0.001, -32000, 32000),
            RealMatrix(0, 0.001, -30000, 0, 32000, -32000)}) {
        ForEachSample(MakePDFImageSampler(ctx, heap, {matrix, image, source, {-6, -6, 6, 6}}),
                      [](int32_t, int32_t, int32_t, int sample) { ASSERT_EQ(sample, 200); });
      }
    }
    // The determinant 1 * 1 - 1 * 1 is 0, so there is no inverse to sample with. The error is due
    // for the empty source as well.
    EXPECT_EQ(Try(ctx,
                  [&] {
                    MakePDFImageSampler(ctx, heap, {RealMatrix(1, 1, 1, 1), raster, source, kClip});
                  }),
              ErrorRecord(RuntimeCode::Malformed));
  }
}

TEST_F(ImageSamplerTest, MarginsRepeatTheEdgeOrTheNextTile) {
  constexpr IntRect kCell{0, 0, 8, 8};
  // The noise fills the margin of three pixels too, so a margin left unwritten shows up.
  const PixelBuffer& raster = MakeRaster(RectInset(kCell, -3, -3), ImageLayout(2, true), noise);
  const auto expect = [&](const Picture& expected) {
    ForEachPixel(raster.Bounds(), [&](int32_t x, int32_t y) {
      ASSERT_NEAR(*raster.Raster().Channel(1).At(x, y), expected(x, y, 1), 1) << x << ", " << y;
    });
  };
  ExtendRasterEdges(raster, kCell);
  expect([&](int32_t x, int32_t y, int32_t c) { return noise(std::clamp(x, 0, 7), std::clamp(y, 0, 7), c); });

  // In quarters of a pixel, the plane is made of whole cells and gaps.
  ExtendCellByTiling(raster, kCell, {9.25_fx, 8_fx});
  expect([&](int32_t x, int32_t y, int32_t c) {
    double sum = 0;
    for (int32_t quarter = 4 * x; quarter < 4 * x + 4; ++quarter) {
      // A step of 9.25 pixels is 37 quarters, 32 of cell and 5 of gap, which adds nothing. Pixel 9
      // holds quarters 36 to 39: one of gap and three of column 0. Adding 37 keeps the remainder
      // from going negative in the left margin.
      if (const int32_t column = (quarter + 37) % 37 / 4; column < 8) sum += noise(column, (y + 8) % 8, c);
    }
    return sum / 4;
  });
}

}  // namespace
}  // namespace qv::im
