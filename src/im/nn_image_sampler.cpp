/*
 * Copies source pixels by nearest neighbour in two stages: a table of byte offsets, one for each
 * column of the bounds, and a gather that fetches the samples they lead to. An upright sampler
 * fills the table once, in the constructor, and then only picks a source row; otherwise SampleRow
 * computes the run's entries before it gathers.
 */
#include "im/nn_image_sampler.h"

#include <utility>

namespace qv::im {

nn_image_sampler::nn_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                                   const IntRect& reach)
    : base_image_sampler(ctx, heap, request, reach), offsets_(heap.NewArray<ptrdiff_t>(Bounds().Width())) {
  if (!IsUpright()) return;
  int32_t x = Bounds().x0;
  for (ptrdiff_t& offset : offsets_) {
    // With a raster that starts at column 10 and a pixel stride of 4, source column 12 gives
    // offset 8.
    offset = (x_axis_.Index(x++, 0) - raster_.bounds.x0) * raster_.plane.layout.pixel_stride;
  }
}

void nn_image_sampler::SampleRow(PixelRun run) {
  const PlaneDescriptor plane = raster_.plane;
  if (IsUpright()) {
    const uint8_t* row = plane.At(raster_.bounds.x0, y_axis_.Index(0, run.y));
    // Gathers the full width of the bounds, not just the run, so that a later run on the same
    // source row finds its pixels in place.
    if (std::exchange(sampled_row_, row) != row) Gather(row, {run.y, Bounds().x0, Bounds().x1});
    return;
  }
  const uint8_t* base = plane.At(raster_.bounds.x0, raster_.bounds.y0);
  const SampleAxis x_axis = x_axis_;
  const SampleAxis y_axis = y_axis_;
  ptrdiff_t* offset = &offsets_[run.x0 - Bounds().x0];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    *offset++ = plane.At(x_axis.Index(x, run.y), y_axis.Index(x, run.y)) - base;
  }
  Gather(base, run);
}

void nn_image_sampler::Gather(const uint8_t* base, PixelRun run) const {
  const std::span<const ptrdiff_t> offsets = offsets_.subspan(run.x0 - Bounds().x0, run.Length());
  const ptrdiff_t step = raster_.plane.layout.step;
  // This packed layout takes its three bytes in reverse channel order, so one pass writes channels
  // 2, 1 and 0.
  if (Output().layout.IsLERGB()) {
    const uint8_t* green = base + step;
    const uint8_t* blue = green + step;
    uint8_t* out = Output().LERGBPixelAt(run.x0, run.y);
    for (const ptrdiff_t offset : offsets) {
      *out++ = blue[offset];
      *out++ = green[offset];
      *out++ = base[offset];
    }
    return;
  }
  for (int32_t channel = 0; channel < Output().layout.channels; ++channel) {
    const uint8_t* samples = base + channel * step;
    uint8_t* out = Output().Channel(channel).At(run.x0, run.y);
    for (const ptrdiff_t offset : offsets) *out++ = samples[offset];
  }
}

}  // namespace qv::im
