/*
 * Evaluates a shading's colours once, into a table made at construction, so that painting a
 * gradient takes no more than an index and a small copy per pixel. For each run a subclass selects
 * the gradient row, one solid colour or nothing. The gradient row and the solid plane are shared
 * between runs, so each new run of a kind overwrites what the last one left there.
 */
#include "im/smooth_shade_sampler.h"

#include <cmath>
#include <cstring>

#include "im/device_color.h"
#include "im/path_painting.h"
#include "im/raster_geometry.h"

namespace qv::im {

// `CanSample` must have accepted the shading and band. `gradient_` takes its size from `indices_`,
// which therefore has to be declared first.
SmoothShadeSampler::SmoothShadeSampler(PlaneWalkerGroup& walkers, const IntRect& band,
                                       const SmoothShade& shade)
    : RasterPainter(walkers),
      inverse_(shade.matrix),
      extend_start_(shade.extend_start),
      extend_end_(shade.extend_end),
      indices_(walkers.Heap().NewArray<int32_t>(band.Width())),
      // The last pixel's padding needs room too.
      gradient_{walkers.Heap().NewArray<uint8_t>(indices_.size() * kRGBChannels + 1).data(), band.x0, 0,
                LERGBLayout()} {
  SetBounds(band);
  BuildColorTable(walkers.Context(), shade);
}

void SmoothShadeSampler::BuildColorTable(AppContext& ctx, const SmoothShade& shade) {
  TransientHeap& heap = ctx.Arena();
  TransientHeap::Frame frame(heap);
  color::FixedConverter& converter = *shade.converter;
  const size_t function_outputs = shade.function ? shade.function->OutputCount() : 1;
  // Large enough for what the function writes, the converter reads and the background supplies,
  // whichever is most.
  const std::span<Fixed16_16> components =
      heap.NewArray(std::max({converter.SourceCount(), function_outputs, shade.background.size()}), 0_fx);
  const std::span<Fixed16_16> rgb =
      heap.NewArray(std::max<size_t>(converter.TargetCount(), kRGBChannels), 0_fx);
  const auto convert = [&] {
    converter.ConvertColor(rgb.data(), components.data());
    const DeviceColor color = DeviceColor::FromFixed(rgb[0], rgb[1], rgb[2]);
    return Entry{color.blue, color.green, color.red};
  };

  // In 64 bits, since the difference of two 16.16 values can overflow 32. From 0 to 1 it is 65536,
  // so entries lie 256 raw units apart.
  const int64_t domain = int64_t{shade.t1.raw} - shade.t0.raw;
  for (int32_t i = 0; i <= kSegments; ++i) {
    const Fixed16_16 t = Fixed16_16::FromRaw(static_cast<int32_t>(shade.t0.raw + domain / kSegments * i));
    if (shade.function) {
      shade.function->Evaluate(components.data(), t);
    } else {
      components[0] = t;
    }
    colors_[i] = convert();
  }

  if (shade.background.empty()) return;
  // Clears what the last evaluation left behind the background's own components.
  std::fill(std::ranges::copy(shade.background, components.begin()).out, components.end(), 0_fx);
  background_ = convert();
}

int32_t SmoothShadeSampler::RunEnd(int32_t x, double pixels_to_boundary) {
  // A pixel on the boundary starts a run, so that its side does not depend on where this one started.
  constexpr double kRounding = 1e-4;
  // At least one pixel, so that a row always advances: 2.3 pixels give 3, and 0 gives 1.
  return IntAddSat(x, std::max(1, TruncateToInt32(std::ceil(pixels_to_boundary - kRounding))));
}

void SmoothShadeSampler::SetSolid(Entry& color, int32_t run_end) {
  solid_.data = color.data();
  SetSpan(solid_planes_, run_end);
}

void SmoothShadeSampler::SetBeyond(End end, int32_t run_end) {
  if (!Extends(end)) return SetOutside(run_end);
  SetSolid(end == End::Start ? colors_.front() : colors_.back(), run_end);
}

void SmoothShadeSampler::SetOutside(int32_t run_end) {
  if (!background_) return SetSpan(kEmptyPlanes, run_end);
  SetSolid(*background_, run_end);
}

void SmoothShadeSampler::LookUpColors(std::span<const int32_t> indices, PixelRun run) const {
  uint8_t* pixel = gradient_.LERGBPixelAt(run.x0, run.y);
  for (const int32_t index : indices) {
    // Copies four bytes but advances three, so the next pixel overwrites the padding; this needs
    // left-to-right order.
    std::memcpy(pixel, colors_[index].data(), sizeof(Entry));
    pixel += kRGBChannels;
  }
}

bool CanSample(const SmoothShade& shade, const IntRect& band) {
  return shade.converter && !band.IsEmpty() && MatrixInverseRangeOK(shade.matrix) &&
         TryMatrixInverse(shade.matrix);
}

RasterPainter& LimitToBBox(PlaneWalkerGroup& walkers, const SmoothShade& shade, RasterPainter& sampler) {
  if (!shade.bbox) return sampler;
  // A path, because the matrix may turn or skew the box.
  const PathPoints box = PathFromRect(walkers.Context(), *shade.bbox);
  return MakeHighlightPainter(walkers, kTranslucentLayout, sampler.Bounds(), box.All(), shade.matrix,
                              FillRule::NonZero, sampler);
}

}  // namespace qv::im
