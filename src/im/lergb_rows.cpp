/*
 * Holds the row loops that write packed LERGB pixels: one colour at an alpha, with or without
 * coverage, a weighted mix of two rows, and planar colour laid over a backdrop. The single-colour
 * loops choose their blend before the loop starts, so that no pixel has to test the alpha.
 */
#include "im/lergb_rows.h"

#include "im/pixel_arithmetic.h"
#include "runtime/vectorize.h"

namespace qv::im {
namespace {

/// Replaces every sample by blend(the sample, the colour's sample, the pixel's index). It is always inlined,
/// so that it is built for its caller's instruction set.
template <typename Blender>
[[gnu::always_inline]] inline void Replace(uint8_t* __restrict pixels, ptrdiff_t count, DeviceColor color,
                                           Blender blend) {
  for (ptrdiff_t i = 0; i < count; ++i, pixels += kRGBChannels) {
    pixels[kBlue] = blend(pixels[kBlue], color.blue, i);
    pixels[kGreen] = blend(pixels[kGreen], color.green, i);
    pixels[kRed] = blend(pixels[kRed], color.red, i);
  }
}

}  // namespace

QV_VECTORIZED void PaintLERGBRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color, uint8_t alpha) {
  if (alpha != kFullSample) {
    Replace(pixels, count, color, [=](uint8_t from, uint8_t to, ptrdiff_t) { return Lerp(from, to, alpha); });
  } else {
    Replace(pixels, count, color, [](uint8_t, uint8_t to, ptrdiff_t) { return to; });
  }
}

QV_VECTORIZED void BlendLERGBRow(uint8_t* __restrict pixels, ptrdiff_t count, DeviceColor color,
                                 uint8_t alpha, const uint8_t* __restrict coverage) {
  if (alpha == kFullSample) {
    Replace(pixels, count, color,
            [=](uint8_t from, uint8_t to, ptrdiff_t i) { return Lerp(from, to, coverage[i]); });
  } else {
    Replace(pixels, count, color, [=](uint8_t from, uint8_t to, ptrdiff_t i) {
      // Alpha is applied first and coverage second, each with its own rounding, just as the
      // in-place clipper does for short runs. Merging the two weights first could change a byte.
      // From 0 to 255 with both at 128, the inner step gives 128 and the outer 64.
      return Lerp(from, Lerp(from, to, alpha), coverage[i]);
    });
  }
}

QV_VECTORIZED void LerpLERGBRows(uint8_t* out, ptrdiff_t count, const uint8_t* from, const uint8_t* to,
                                 const uint8_t* weights) {
  QV_INDEPENDENT_ITERATIONS
  for (ptrdiff_t i = 0; i < count; ++i) {
    const ptrdiff_t at = i * kRGBChannels;
    // All three samples are computed before any is stored, since `out` may be `from` or `to`. An
    // overlap shifted by a pixel would break the independence promised for the iterations.
    const uint8_t blue = Lerp(from[at + kBlue], to[at + kBlue], weights[i]);
    const uint8_t green = Lerp(from[at + kGreen], to[at + kGreen], weights[i]);
    const uint8_t red = Lerp(from[at + kRed], to[at + kRed], weights[i]);
    out[at + kBlue] = blue;
    out[at + kGreen] = green;
    out[at + kRed] = red;
  }
}

QV_VECTORIZED void CompositeOverLERGBRow(uint8_t* __restrict out, ptrdiff_t count, const uint8_t* red,
                                         ptrdiff_t step, const uint8_t* opacity, const uint8_t* backdrop) {
  for (ptrdiff_t i = 0; i < count; ++i, out += kRGBChannels, backdrop += kRGBChannels) {
    // The planes run red, green, blue but the bytes blue, green, red. With a step of 1000, pixel 5
    // takes its blue from red[2005].
    out[kBlue] = Over(red[i + 2 * step], opacity[i], backdrop[kBlue]);
    out[kGreen] = Over(red[i + step], opacity[i], backdrop[kGreen]);
    out[kRed] = Over(red[i], opacity[i], backdrop[kRed]);
  }
}

}  // namespace qv::im
