// Decoding a photograph of 4,000 x 3,000 at each scale that drawing asks for: progressive, and its baseline
// twin from the same pixels. The counter "peak" is the budget's peak over the decoding.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "data_io/filters/jpg_stream.h"
#include "support/jpeg.h"

namespace qv::data_io {
namespace {

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

/// Broad shades, discs of colour and grain, as a camera would see them.
std::string Photograph() {
  std::minstd_rand random(5);
  std::normal_distribution<double> grain(0, 12);
  struct Disc {
    double x, y, radius;
    double color[3];
  };
  std::vector<Disc> discs;
  for (int i = 0; i < 40; ++i) {
    discs.push_back({random() % kWidth * 1.0,
                     random() % kHeight * 1.0,
                     40.0 + random() % 300,
                     {random() % 256 * 1.0, random() % 256 * 1.0, random() % 256 * 1.0}});
  }
  std::string pixels(size_t{kWidth} * kHeight * 3, '\0');
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      double color[3] = {
          128 + 100 * std::sin(x * 6.3 / kWidth) * std::cos(y * 3.1 / kHeight),
          128 + 90 * std::sin((x + y) * 9.0 / (kWidth + kHeight)),
          128 + 110 * std::cos(std::hypot(x - kWidth * 0.6, y - kHeight * 0.4) / (kWidth * 0.05))};
      for (const Disc& disc : discs) {
        if (std::hypot(x - disc.x, y - disc.y) >= disc.radius) continue;
        for (int c = 0; c < 3; ++c) color[c] = color[c] * 0.4 + disc.color[c] * 0.6;
      }
      for (int c = 0; c < 3; ++c) {
        pixels[(size_t{y} * kWidth + x) * 3 + c] =
            static_cast<char>(std::clamp(color[c] + grain(random), 0.0, 255.0));
      }
    }
  }
  return pixels;
}

const std::string& Encoded(bool progressive) {
  static const std::string pixels = Photograph();
  static const std::string baseline = test::EncodeJpeg({kWidth, kHeight, 3}, pixels);
  static const std::string twin = test::EncodeJpeg({kWidth, kHeight, 3, true}, pixels);
  return progressive ? twin : baseline;
}

/// Arguments: progressive or not, and the denominator of the scale.
void DecodePhotograph(benchmark::State& state) {
  const std::string& jpeg = Encoded(state.range(0) != 0);
  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);
  const StoreRef store = New<RawDataStore>(ctx, AsBytes(jpeg));
  for (auto _ : state) {
    const auto stream = New<JPGDataBlockStream>(ctx, New<DataStoreStream>(ctx, store));
    stream->Start(static_cast<int32_t>(state.range(1)));
    size_t bytes = 0;
    for (BlockHandle row = stream->NextBlock(); !row->IsEmpty(); row = stream->NextBlock())
      bytes += row->Length();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["peak"] = static_cast<double>(ctx.Budget().PeakBytes());
  state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(DecodePhotograph)
    ->ArgNames({"progressive", "denominator"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond);

/// The yardstick: libjpeg by itself, outside the budget, holding a progressive image's coefficients whole.
void DecodePhotographByLibjpegAlone(benchmark::State& state) {
  const std::string& jpeg = Encoded(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(test::DecodeJpeg(jpeg, static_cast<int>(state.range(1))));
}
BENCHMARK(DecodePhotographByLibjpegAlone)
    ->ArgNames({"progressive", "denominator"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::data_io
