/*
 * Chooses a sampler for a raster and a matrix, and holds the set-up that the samplers share. The
 * factories fit a kernel to the matrix's scale, test whether the picture can take it, and build
 * the sampler on the given heap. The base constructor turns the inverse matrix into one axis for x
 * and one for y, and fixes the device area. From then on SampleSpan cuts a run to that area and
 * passes it to the derived SampleRow.
 */
#include "im/image_sampler.h"

#include <algorithm>

#include "im/area_image_sampler.h"
#include "im/filtering_image_sampler.h"
#include "im/inverse_mapping.h"
#include "im/nn_image_sampler.h"
#include "im/raster_geometry.h"

namespace qv::im {
namespace {

/// The pixels that 16.16 can name.
constexpr IntRect kDeviceSpace =
    FixedRectToIntRect({Fixed16_16::Min(), Fixed16_16::Min(), Fixed16_16::Max(), Fixed16_16::Max()});

IntRect ProducedArea(const SamplerRequest& request) {
  if (IntersectRect(request.source, request.raster.bounds).IsEmpty()) return {};
  const IntRect clip = IntersectRect(request.clip, kDeviceSpace);
  if (request.tile_step) return clip;
  return IntersectRect(clip,
                       request.device_bounds.value_or(TransformIntRect(request.source, request.matrix)));
}

/// Chunky colour comes out as LERGB, ready for a page; anything else is planar, ready for the filters' loops.
PixelBufferLayout OutputLayout(const PlaneLayout& raster) {
  const bool is_chunky_color = raster.channels == kRGBChannels && raster.pixel_stride != 1;
  PixelBufferLayout layout = is_chunky_color ? kPageLayout : ImageLayout(raster.StoredChannels(), true);
  // Every device row shares the same storage, so a row must be used before the next one is sampled
  // over it.
  layout.constant_in_y = true;
  return layout;
}

SampleAxis MakeAxis(const SamplerRequest& request, const IntRect& reach, bool horizontal) {
  const auto along = [horizontal](auto x, auto y) { return horizontal ? x : y; };
  const InverseMapping inverse(request.matrix);
  const Vector2 origin = inverse.MapPixelCentre(0, 0);
  // A position is the origin plus steps for column and row. Under a plain enlargement by 2, the
  // origin is 0.25 and a column adds 0.5, so column 3 samples at 1.75, within source pixel 1.
  SampleAxis axis(along(origin.x, origin.y), along(inverse.PerColumn().x, inverse.PerColumn().y),
                  along(inverse.PerRow().x, inverse.PerRow().y), along(reach.x0, reach.y0),
                  along(reach.x1, reach.y1));
  if (const auto& step = request.tile_step) {
    const IntRect& tile = request.source;
    axis.Tile(along(tile.x0, tile.y0), along(tile.x1, tile.y1), along(step->x, step->y));
  }
  return axis;
}

/// Without its margin, a picture that is smaller than the kernel would be nearly all edge.
bool CanFilter(const SamplerRequest& request, const FilterSamplingData& filter) {
  if (request.raster.plane.layout.pixel_stride != 1) return false;
  if (request.raster.bounds.Contains(filter.KernelExtentRect(request.source))) return true;
  // The extent of an empty rectangle is the kernel's margins alone. If these were 2 on either
  // side, a picture without a stored margin would need at least 5 pixels each way.
  const int32_t margins = filter.KernelExtentRect({}).Width();
  return request.source.Width() > margins && request.source.Height() > margins;
}

}  // namespace

base_image_sampler::base_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                                       const IntRect& reach)
    : raster_(request.raster),
      x_axis_(MakeAxis(request, reach, true)),
      y_axis_(MakeAxis(request, reach, false)),
      output_(ctx, heap, ProducedArea(request), OutputLayout(request.raster.plane.layout)),
      is_upright_(request.matrix.b == 0_fx && request.matrix.c == 0_fx) {}

void base_image_sampler::SampleSpan(PixelRun run) {
  // The sum saturates, so that a run on the last row an int32_t can hold gives an empty area
  // instead of overflowing.
  const IntRect area = IntersectRect({run.x0, run.y, run.x1, IntAddSat(run.y, 1)}, Bounds());
  if (!area.IsEmpty()) SampleRow({run.y, area.x0, area.x1});
}

base_image_sampler& MakeImageSampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                                     OutsideSource outside, FilterMode mode, CubicStyle style) {
  Require(ctx, TryMatrixInverse(request.matrix).has_value());
  const IntRect& stored = request.raster.bounds;
  const IntRect picture = IntersectRect(request.source, stored);
  const bool sees_margin = outside == OutsideSource::Margin;

  const FilterSamplingData filter = KernelSetup({mode, style, SamplerScaleFromMatrix(request.matrix)});
  if (CanFilter(request, filter)) {
    return *heap.New<filtering_image_sampler>(ctx, heap, request, sees_margin ? stored : picture, filter);
  }
  // The nearest pixel needs just one pixel of margin to see past the edge. Where the raster does
  // not store that whole border, positions are held to the picture.
  const IntRect bordered = RectInset(picture, -1, -1);
  return *heap.New<nn_image_sampler>(ctx, heap, request,
                                     sees_margin && stored.Contains(bordered) ? bordered : picture);
}

base_image_sampler& MakePDFImageSampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request) {
  if (const auto plan =
          area_image_sampler::PlanFor(request, IntersectRect(request.source, request.raster.bounds))) {
    return *heap.New<area_image_sampler>(ctx, heap, request, *plan);
  }
  // `Edge`, because what surrounds `source` in the raster may be samples that the image's data
  // never filled.
  return MakeImageSampler(ctx, heap, request, OutsideSource::Edge, FilterMode::Box, CubicStyle::Normal);
}

Fixed16_16 SamplerScaleFromMatrix(const Matrix& matrix) {
  const auto [major, minor] = MatrixScaleFactors(matrix);
  // Scales of 0.5 and 0.25 give 0.25, while 3 and 1 give 2. Halving the difference keeps the mean
  // within 16.16, where a sum such as 20000 + 20000 would not fit.
  return major < 1_fx ? minor : minor + (major - minor) / 2;
}

IntRect SampledSourceRect(const IntRect& source, FilterMode mode, Fixed16_16 scale) {
  return KernelSetup({mode, CubicStyle::Normal, scale}).KernelExtentRect(source);
}

}  // namespace qv::im
