// The image sampler that weighs the source pixels around each device pixel by a separable kernel.
#pragma once

#include <cstdint>
#include <span>

#include "im/filter_row_loops.h"
#include "im/image_sampler.h"
#include "im/tap_table.h"

namespace qv::im {

/// Weighs the source pixels around each device pixel's centre by a separable kernel, channel by channel. The
/// samples of a channel must lie side by side. Under a slanted matrix, where a
/// sample may take thousands of taps, it yields now and then.
class filtering_image_sampler final : public base_image_sampler {
 public:
  filtering_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request,
                          const IntRect& reach, const FilterSamplingData& filter);

 private:
  void SampleRow(PixelRun run) override;
  void SampleUprightRow(PixelRun run);
  void SampleSlantedRow(PixelRun run);

  Footprint FootprintAt(int64_t position) const;

  /// Finds the footprints along one axis for the pixels of a run.
  void BuildSampleRecords(const SampleAxis& axis, PixelRun run, std::span<Footprint> records) const;

  AppContext& ctx_;
  const TapTable taps_;
  const FilterRowLoops loops_;

  /// The footprints in x of the bounds' columns. An upright sampler's are the same for every row.
  std::span<Footprint> columns_;

  /// A slanted sampler's footprints in y.
  std::span<Footprint> rows_;

  // An upright sampler filters vertically once for each row: the sums of every channel, one after another,
  // over the source columns that it needs.
  std::span<int32_t> sums_;
  int32_t first_summed_column_ = 0;
  int32_t summed_row_ = kEndOfRow;
};

}  // namespace qv::im
