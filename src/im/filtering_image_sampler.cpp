/*
 * Computes output rows by weighing source pixels with a separable kernel. An upright sampler finds
 * its column footprints once, in the constructor, and keeps vertical sums for the current row. A
 * slanted one finds footprints in both axes for each run and sums a square per pixel.
 */
#include "im/filtering_image_sampler.h"

#include <algorithm>
#include <utility>

namespace qv::im {

filtering_image_sampler::filtering_image_sampler(AppContext& ctx, TransientHeap& heap,
                                                 const SamplerRequest& request, const IntRect& reach,
                                                 const FilterSamplingData& filter)
    : base_image_sampler(ctx, heap, request, reach),
      ctx_(ctx),
      taps_(filter, heap),
      loops_(ChooseRowLoop(filter)),
      columns_(heap.NewArray<Footprint>(Bounds().Width())) {
  // Empty bounds must leave here, since minmax below needs at least one footprint.
  if (Bounds().IsEmpty()) return;
  if (!IsUpright()) {
    rows_ = heap.NewArray<Footprint>(columns_.size());
    return;
  }
  BuildSampleRecords(x_axis_, {0, Bounds().x0, Bounds().x1}, columns_);
  // Source positions may run right to left, so the leftmost footprint need not be the first
  // record.
  const auto [leftmost, rightmost] = std::ranges::minmax(columns_, {}, &Footprint::first);
  first_summed_column_ = leftmost.first;
  // Reaches to the last tap of the rightmost footprint: first taps from 3 to 12 with 4 taps need 9
  // + 4 = 13 columns.
  const size_t width = rightmost.first - leftmost.first + taps_.TapCount();
  sums_ = heap.NewArray<int32_t>(width * Output().layout.channels);
}

Footprint filtering_image_sampler::FootprintAt(int64_t position) const {
  constexpr int kExtraBits = SampleAxis::kFractionBits - Fixed16_16::kFractionBits;
  // Steps back half the span of the taps to centre them. Four taps at 10.25 start at 8.75: pixel
  // 8, fraction 0.75. The shift rounds down, so -0.25 gives pixel -1, also with fraction 0.75.
  const int64_t start = position - (taps_.TapCount() - 1) * (SampleAxis::kOnePixel / 2);
  const auto fraction = static_cast<int32_t>((start & (SampleAxis::kOnePixel - 1)) >> kExtraBits);
  return {static_cast<int32_t>(start >> SampleAxis::kFractionBits),
          taps_.Weights(Fixed16_16::FromRaw(fraction))};
}

void filtering_image_sampler::BuildSampleRecords(const SampleAxis& axis, PixelRun run,
                                                 std::span<Footprint> records) const {
  int32_t x = run.x0;
  for (Footprint& record : records.first(run.Length())) record = FootprintAt(axis.Position(x++, run.y));
}

void filtering_image_sampler::SampleRow(PixelRun run) {
  IsUpright() ? SampleUprightRow(run) : SampleSlantedRow(run);
}

void filtering_image_sampler::SampleUprightRow(PixelRun run) {
  // Further runs on the same row reuse the sums. The flag is taken once, before the loop, because
  // each channel has its own sums to refill.
  const bool is_new_row = std::exchange(summed_row_, run.y) != run.y;
  const Footprint rows = FootprintAt(y_axis_.Position(0, run.y));
  const std::span<const Footprint> columns = columns_.subspan(run.x0 - Bounds().x0, run.Length());
  const int32_t channels = Output().layout.channels;
  const size_t width = sums_.size() / channels;
  for (int32_t channel = 0; channel < channels; ++channel) {
    const std::span<int32_t> sums = sums_.subspan(channel * width, width);
    if (is_new_row) {
      SumColumns(sums, first_summed_column_, rows, raster_.plane.Channel(channel), raster_.bounds,
                 taps_.TapCount());
    }
    loops_.across_sums(Output().Channel(channel).At(run.x0, run.y), columns, sums.data(),
                       first_summed_column_, taps_.TapCount());
  }
}

void filtering_image_sampler::SampleSlantedRow(PixelRun run) {
  constexpr int32_t kRowsPerYield = 16;
  if (run.y % kRowsPerYield == 0) YieldIfAllowed(ctx_);
  // Both source coordinates change with the row, so the records are rebuilt for each run. They
  // start at index 0 for the run's first pixel, not at the bounds' left edge as in an upright row.
  BuildSampleRecords(x_axis_, run, columns_);
  BuildSampleRecords(y_axis_, run, rows_);
  for (int32_t channel = 0; channel < Output().layout.channels; ++channel) {
    loops_.over_squares(Output().Channel(channel).At(run.x0, run.y), columns_.first(run.Length()),
                        rows_.data(), raster_.plane.Channel(channel), raster_.bounds, taps_.TapCount());
  }
}

}  // namespace qv::im
