/*
 * Times colour conversion from a built-in RGB or CMYK profile to the desktop display profile.
 * ToDesktop holds a context and both parsed profiles, and the benchmarks differ in how much of
 * that setup falls inside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "color/built_in_profiles.h"
#include "color/icc_parser.h"

namespace qv::color {
namespace {

using Profile = std::span<const uint8_t> (*)();

constexpr RenderingIntent kIntent = RenderingIntent::RelativeColorimetric;

struct ToDesktop {
  explicit ToDesktop(Profile profile) : source(ParseICCProfile(ctx, profile())) {}

  // Members are built in this order, so the context is ready when the profiles are parsed with it,
  // and it is destroyed after them.
  CTessikAppBase host;
  AppContext ctx{host};
  ICCColorSpaceRef source;
  ICCColorSpaceRef target = ParseICCProfile(ctx, DesktopDisplayProfile());
};

/// What the first fill of a document costs.
void FirstConverter(benchmark::State& state, Profile profile) {
  for (auto _ : state) {
    // Built inside the loop, so parsing both profiles and tearing the context down count towards
    // each iteration.
    ToDesktop spaces(profile);
    benchmark::DoNotOptimize(&spaces.source->MakeFixedConverter(*spaces.target, kIntent));
  }
}

/// What every later fill costs.
void SingleColor(benchmark::State& state, Profile profile) {
  ToDesktop spaces(profile);
  const Fixed16_16 color[] = {0.2_fx, 0.7_fx, 0.4_fx, 0.1_fx};
  Fixed16_16 result[3];
  for (auto _ : state) {
    const TransientHeap::Frame frame(spaces.ctx.Arena());
    spaces.source->MakeFixedConverter(*spaces.target, kIntent).ConvertColor(result, color);
  }
}

void RowOfNoise(benchmark::State& state, Profile profile) {
  constexpr size_t kWidth = 1000;
  ToDesktop spaces(profile);
  std::vector<uint8_t> row(kWidth * spaces.source->ComponentCount());
  // The default seed makes the same noise on each run, and each number is cut to its low byte.
  std::ranges::generate(row, std::minstd_rand());
  std::vector<uint8_t> result(kWidth * 3);
  // Made once before the loop, so that only ConvertSpan is timed.
  ByteConverter& converter = spaces.source->MakeByteConverter(*spaces.target, kIntent);
  for (auto _ : state) converter.ConvertSpan(result.data(), row.data(), kWidth);
  state.SetItemsProcessed(state.iterations() * kWidth);
}

BENCHMARK_CAPTURE(FirstConverter, RGB, BuiltInDisplayProfile);
BENCHMARK_CAPTURE(FirstConverter, CMYK, BuiltInCMYKProfile);
BENCHMARK_CAPTURE(SingleColor, RGB, BuiltInDisplayProfile);
BENCHMARK_CAPTURE(SingleColor, CMYK, BuiltInCMYKProfile);
BENCHMARK_CAPTURE(RowOfNoise, RGB, BuiltInDisplayProfile);
BENCHMARK_CAPTURE(RowOfNoise, CMYK, BuiltInCMYKProfile);

}  // namespace
}  // namespace qv::color
