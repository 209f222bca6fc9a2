#include <benchmark/benchmark.h>

#include <cmath>

#include "im/scan_converter.h"
#include "im/stroker/stroke_path.h"

namespace qv::im {
namespace {

constexpr IntRect kPage = {0, 0, 600, 800};

/// A plotted curve across the page, cut into as many segments as the benchmark asks for.
struct Plot {
  explicit Plot(benchmark::State& state) {
    ctx.Budget().SetLimits(kViewerLimits);
    state.SetComplexityN(state.range());
    for (int64_t i = 0; i <= state.range(); ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(state.range());
      const Vector2 p = {600 * t, 400 + 250 * std::sin(40 * t) + 60 * std::sin(230 * t)};
      AppendPathPoint(path, i == 0 ? PathCode::MoveTo : PathCode::LineTo, p.ToFixed());
    }
  }

  void Scan(const PathPoints& shape) {
    ScanConverter converter(ctx, shape.All(), kPage, {}, FillRule::NonZero);
    for (int32_t y = converter.Bounds().y0; y < converter.Bounds().y1; ++y) converter.ScanRow(y);
  }

  CTessikAppBase host;
  AppContext ctx{host};
  PathPoints path{ctx, 1000};
};

void FillPlot(benchmark::State& state) {
  Plot plot(state);
  for (auto _ : state) plot.Scan(plot.path);
}
BENCHMARK(FillPlot)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

void StrokePlot(benchmark::State& state) {
  Plot plot(state);
  const StrokeParams params(plot.ctx);
  for (auto _ : state) {
    PathPoints outline(plot.ctx, 1000);
    stroker::StrokePath(plot.ctx, params, kPage, {}, plot.path.All(), outline);
    plot.Scan(outline);
  }
}
BENCHMARK(StrokePlot)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace qv::im
