/*
 * Times several ways of painting a page of 600 by 800 pixels, with a plain memset of the same
 * buffer as the yardstick. Each benchmark makes one Page and gives Measure a function that paints
 * with fresh walkers on each iteration. The page is not cleared in between, so later iterations
 * paint over earlier results.
 */
#include "im/mark.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "im/image_painters.h"
#include "im/path_painting.h"
#include "im/pattern_tiler.h"
#include "im/raster_geometry.h"
#include "im/shading.h"

namespace qv::im {
namespace {

constexpr IntRect kBounds{0, 0, 600, 800};
constexpr int64_t kPixels = int64_t{kBounds.Width()} * kBounds.Height();
// Maps the unit square to the page with y flipped: (0, 0) goes to (0, 800) and (1, 1) to (600, 0).
constexpr Matrix kWholePage{600_fx, 0_fx, 0_fx, -800_fx, 0_fx, 800_fx};

/// Not a grey, which would be filled by memset itself.
constexpr DeviceColor kInk{200, 30, 90};

struct Page {
  /// Times one way of painting all of the page.
  void Measure(benchmark::State& state, FunctionRef<void(PlaneWalkerGroup&)> paint) {
    for (auto _ : state) {
      TransientHeap::Frame frame(ctx.Arena());
      PlaneWalkerGroup walkers(ctx);
      paint(walkers);
      // Makes the compiler treat the pixels as read, so that it cannot drop the writes.
      benchmark::ClobberMemory();
    }
    // Counts the page's 480,000 pixels even when the marks cover only part of them, so rates
    // compare between benchmarks by page and not by painted pixel.
    state.SetItemsProcessed(state.iterations() * kPixels);
  }

  void Paint(PlaneWalkerGroup& walkers, RasterPainter& coverage, RasterPainter& source) {
    PaintComposition(group, walkers, clip, {coverage, MakeFullCoveragePainter(), source});
  }

  // The target is a parameter because a pattern's cell is painted into a group of its own.
  void Fill(const FixedRect& rect, TransparencyGroup& target, const Matrix& matrix = {}) {
    FillPathWithColor(ctx, target, PathFromRect(ctx, rect).All(), matrix, FillRule::NonZero, kInk);
  }

  // The order of these members matters: each is built from ones above it, the heap from the
  // context, the pixels from the heap and the group from the pixels.
  CTessikAppBase host;
  AppContext ctx{host};
  TransientHeap heap{ctx};
  PixelBuffer pixels{ctx, heap, kBounds, kPageLayout};
  TransparencyGroup group{ctx, heap, kBounds, pixels, PageBackdrop()};
  ClipRegion clip = ClipRegion::InitFromRect(kBounds);
};

/// The yardstick.
void Memset(benchmark::State& state) {
  Page page;
  page.Measure(state,
               [&](PlaneWalkerGroup&) { std::memset(page.pixels.Raster().data, 1, kPixels * kRGBChannels); });
}
BENCHMARK(Memset);

void OpaqueRectangle(benchmark::State& state) {
  Page page;
  page.Measure(state, [&](PlaneWalkerGroup&) { page.Fill(IntRectToFixed(kBounds), page.group); });
}
BENCHMARK(OpaqueRectangle);

/// A scatter plot: 4,800 tilted squares of six pixels a side.
void SmallMarks(benchmark::State& state) {
  Page page;
  page.Measure(state, [&](PlaneWalkerGroup&) {
    for (Fixed16_16 y = 0.3_fx; y < 800_fx; y += 10_fx) {
      // The tilt moves a square's leftmost corner 0.6 * 6 = 3.6 left of x, so a start at 4.3 puts
      // it at 0.7, inside the page. The last column starts at 594.3 and ends 4.8 further, at
      // 599.1.
      for (Fixed16_16 x = 4.3_fx; x < 600_fx; x += 10_fx) {
        page.Fill({0_fx, 0_fx, 6_fx, 6_fx}, page.group, {0.8_fx, 0.6_fx, -0.6_fx, 0.8_fx, x, y});
      }
    }
  });
}
BENCHMARK(SmallMarks);

/// Blending as for text, in marks of the given width and ten rows.
void CoverageBitmaps(benchmark::State& state) {
  Page page;
  const PixelBuffer coverage(page.ctx, page.heap, kBounds, kShapeLayout);
  // Two pixels in five get a partial value, neither zero nor the largest a byte holds, so they
  // have to be blended.
  for (int64_t i = 0; i < kPixels; ++i) coverage.Raster().data[i] = i % 5 < 2 ? 160 : 0;
  const auto width = static_cast<int32_t>(state.range(0));
  page.Measure(state, [&](PlaneWalkerGroup& walkers) {
    for (int32_t y = 0; y < kBounds.y1; y += 10) {
      // Widths must divide 600 for the marks to tile the page exactly. Width 6 makes 8,000 marks
      // and width 600 makes 80 over the same pixels, so the difference in time is the cost per
      // mark.
      for (int32_t x = 0; x < kBounds.x1; x += width) {
        TransientHeap::Frame frame(walkers.Heap());
        page.Paint(walkers,
                   MakeFastPixelBufferPainter(walkers, coverage.ReadPlanes(), {x, y, x + width, y + 10}),
                   MakeSolidColorPainter(walkers, kInk));
      }
    }
  });
}
BENCHMARK(CoverageBitmaps)->Arg(6)->Arg(60)->Arg(600);

/// The arguments are the channels, and the image's width.
void Image(benchmark::State& state) {
  Page page;
  const auto channels = static_cast<int32_t>(state.range(0));
  const auto width = static_cast<int32_t>(state.range(1));
  // The height keeps the page's proportions: width 750 gives 1,000 rows, reduced to 0.8 of their
  // size, and width 900 gives 1,200, reduced to two thirds.
  const ImagePlacement placement = PlaceImage({width, width * 4 / 3, 8 * channels}, kWholePage, kBounds);
  const PixelBuffer samples(page.ctx, page.heap, placement.ReducedSamples(), ImageLayout(channels),
                            InitialPixels::Zero);
  page.Measure(state, [&](PlaneWalkerGroup& walkers) {
    // One channel serves as coverage for the solid ink. Three channels carry their own colour and
    // are painted straight into the group, without the walkers.
    if (channels == 1) {
      page.Paint(walkers, ComposeImagePainter(walkers, kBounds, {placement, samples}),
                 MakeSolidColorPainter(walkers, kInk));
    } else {
      ComposeImageMaskPainter(page.ctx, page.group, page.clip, {placement, samples}, nullptr);
    }
  });
}
BENCHMARK(Image)->Args({3, 750})->Args({1, 900});

void RadialShading(benchmark::State& state) {
  struct Grey final : color::FixedConverter {
    Grey() : ColorConverter(1, kRGBChannels) {}
    void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override {
      std::fill_n(dst, kRGBChannels, *src);
    }
  } grey;
  Page page;
  page.Measure(state, [&](PlaneWalkerGroup& walkers) {
    // The small circle lies inside the large one, whose centre is the page's centre. The corners
    // are 300 across and 400 down from there, exactly 500 away, so the large circle just takes in
    // the whole page.
    const RadialShadingParams circles{{250_fx, 350_fx}, 10_fx, {300_fx, 400_fx}, 500_fx};
    page.Paint(walkers, MakeFullCoveragePainter(),
               MakeRadialShadingPainter(walkers, kBounds, {.converter = &grey}, circles));
  });
}
BENCHMARK(RadialShading);

/// The argument says whether the pattern is rotated.
void PatternFill(benchmark::State& state) {
  Page page;
  // Step and cell are both 20, so cells meet without gap or overlap; the rotation by 0.8 and 0.6
  // keeps their size.
  const TilingPattern pattern{{0_fx, 0_fx, 20_fx, 20_fx},
                              {20_fx, 20_fx},
                              state.range(0) ? Matrix{0.8_fx, 0.6_fx, -0.6_fx, 0.8_fx} : Matrix()};
  const auto render_cell = [&](TransparencyGroup& cell, const Matrix& matrix, const IntRect&) {
    page.Fill({2_fx, 2_fx, 12_fx, 12_fx}, cell, matrix);
  };
  page.Measure(state, [&](PlaneWalkerGroup& walkers) {
    page.Paint(walkers, MakeFullCoveragePainter(), MakePatternTiler(walkers, kBounds, pattern, render_cell));
  });
}
BENCHMARK(PatternFill)->Arg(0)->Arg(1);

}  // namespace
}  // namespace qv::im
