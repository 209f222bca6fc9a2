// The nearest-neighbour image sampler: each device pixel takes the source pixel under its centre.
#pragma once

#include <cstdint>
#include <span>

#include "im/image_sampler.h"

namespace qv::im {

/// Gives each device pixel the source pixel under its centre.
class nn_image_sampler final : public base_image_sampler {
 public:
  nn_image_sampler(AppContext& ctx, TransientHeap& heap, const SamplerRequest& request, const IntRect& reach);

 private:
  void SampleRow(PixelRun run) override;

  /// Copies the run's pixels from their offsets beyond `base`.
  void Gather(const uint8_t* base, PixelRun run) const;

  /// For each column of the bounds, the way in bytes to its source pixel: from the start of the source row if
  /// the sampler is upright, which makes them the same for every row; else from the start of the raster.
  std::span<ptrdiff_t> offsets_;

  /// The source row that an upright sampler's output holds. An enlargement uses it several times.
  const uint8_t* sampled_row_ = nullptr;
};

}  // namespace qv::im
