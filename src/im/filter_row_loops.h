#pragma once

#include <cstdint>
#include <span>

#include "im/filter_kernels.h"
#include "im/plane.h"

// The loops that apply a kernel to one channel of a raster whose samples lie side by side. A tap that falls
// outside the raster reads the nearest pixel inside.
namespace qv::im {

/// The taps of one sample along one axis.
struct Footprint {
  int32_t first;           ///< The source pixel under the first tap.
  const int32_t* weights;  ///< All 1 for a block average.
};

/// The loops for one number of taps. Either way a sample is the same sum over both axes, rounded once.
struct FilterRowLoops {
  /// For a row whose samples share their source rows: the second pass, over the results of SumColumns, the
  /// first of which belongs to column `first_column`.
  void (*across_sums)(uint8_t* out, std::span<const Footprint> columns, const int32_t* sums,
                      int32_t first_column, int32_t taps);

  /// For any row: each sample from its own square of pixels.
  void (*over_squares)(uint8_t* out, std::span<const Footprint> columns, const Footprint* rows,
                       const PlaneDescriptor& channel, const IntRect& stored, int32_t taps);
};

/// Unrolled for up to eight taps.
FilterRowLoops ChooseRowLoop(const FilterSamplingData& filter);

/// Weighs the rows of a footprint into one sum for each of the columns from `first_column` on, at least one
/// of which must be stored.
void SumColumns(std::span<int32_t> sums, int32_t first_column, Footprint rows, const PlaneDescriptor& channel,
                const IntRect& stored, int32_t taps);

}  // namespace qv::im
