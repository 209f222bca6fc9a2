#pragma once

#include <cstddef>
#include <cstdint>

#include "im/device_color.h"

// The loops over packed LERGB rows, where the time of a page goes. Rows are given by their lowest address,
// and lengths in pixels.
namespace qv::im {

void FillLERGBRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color);

/// Lerp from `from` to `to` by one weight for each pixel. `out` may be either of them, but no other overlap
/// is allowed.
void LerpLERGBRows(uint8_t* out, ptrdiff_t count, const uint8_t* from, const uint8_t* to,
                   const uint8_t* weights);

/// Lays planar premultiplied colour, whose channels are `step` bytes apart, over a row other than `out`.
void CompositeOverLERGBRow(uint8_t* out, ptrdiff_t count, const uint8_t* red, ptrdiff_t step,
                           const uint8_t* opacity, const uint8_t* backdrop);

/// Blends one colour, at one alpha, straight into a row: the whole of most marks. It gives the very bytes
/// that a Masker and a Clipper would.
class LERGBChunkyReplicatedAlphaInPlaceClipper {
 public:
  LERGBChunkyReplicatedAlphaInPlaceClipper(DeviceColor color, uint8_t alpha) : color_(color), alpha_(alpha) {}

  /// Paints pixels that are fully covered.
  void Fill(uint8_t* pixels, ptrdiff_t count) const;

  /// Paints pixels by their coverage, whose samples are `stride` bytes apart.
  void Blend(uint8_t* pixels, ptrdiff_t count, const uint8_t* coverage, ptrdiff_t stride) const;

 private:
  DeviceColor color_;
  uint8_t alpha_;
};

}  // namespace qv::im
