/*
 * Times the stroker and the scan converter without painting anything: rows are scanned and their
 * results dropped. FillPlot and StrokePlot run one curve with ever more segments and fit how the
 * time grows, while Markers repeats a tiny shape at many places.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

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
    // Runs to the count inclusive, since n segments need n + 1 points.
    for (int64_t i = 0; i <= state.range(); ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(state.range());
      // x crosses the full width while y stays within 400 plus or minus 310, so the curve never
      // leaves the page. At 1,000 segments each advances 0.6 pixels, at 100,000 only 0.006.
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
    // A new outline each time, so that strokes do not gather in one path.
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

/// A scatter plot: a marker three pixels wide, filled and stroked round at as many places as asked for. What
/// a small path costs before its first row counts here as much as its rows.
void Markers(benchmark::State& state) {
  CTessikAppBase host;
  AppContext ctx{host};
  ctx.Budget().SetLimits(kViewerLimits);
  PathPoints marker(ctx, 40);
  constexpr double kRadius = 1.5, kHandle = 0.5522847498;
  AppendPathPoint(marker, PathCode::MoveTo, Vector2{kRadius, 0}.ToFixed());
  // A circle of four cubic quarters, each starting where the last ended. The first goes from (1.5,
  // 0) to (0, 1.5) with control points near (1.5, 0.83) and (0.83, 1.5).
  for (Vector2 from : {Vector2{kRadius, 0}, {0, kRadius}, {-kRadius, 0}, {0, -kRadius}}) {
    const Vector2 to = from.TurnedLeft();
    for (Vector2 p : {from + kHandle * to, to + kHandle * from, to})
      AppendPathPoint(marker, PathCode::Curve, p.ToFixed());
  }
  AppendPathPoint(marker, PathCode::Close);

  std::mt19937 random(1);
  // Centred on the page, whose edges are 3.75 and 4 standard deviations away, so nearly every
  // marker lands on it.
  std::normal_distribution<double> x(300, 80), y(400, 100);
  std::vector<Matrix> places;
  for (int64_t i = 0; i < state.range(); ++i) {
    places.push_back(
        Matrix::Translation(Fixed16_16::FromDouble(x(random)), Fixed16_16::FromDouble(y(random))));
  }
  StrokeParams params(ctx);
  params.join = LineJoin::Round;
  const auto scan = [&](PathRange shape, const Matrix& matrix) {
    ScanConverter converter(ctx, shape, kPage, matrix, FillRule::NonZero);
    for (int32_t row = converter.Bounds().y0; row < converter.Bounds().y1; ++row) converter.ScanRow(row);
  };
  for (auto _ : state) {
    for (const Matrix& place : places) {
      scan(marker.All(), place);
      PathPoints outline(ctx, 120);
      stroker::StrokePath(ctx, params, kPage, place, marker.All(), outline);
      // The outline is in the marker's own coordinates although StrokePath was given the matrix,
      // so it needs the same placement as the fill.
      scan(outline.All(), place);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(Markers)->Arg(4'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::im
