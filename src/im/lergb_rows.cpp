#include "im/lergb_rows.h"

#include <cstring>

#include "im/pixel_arithmetic.h"
#include "im/vectorize.h"

namespace qv::im {
namespace {

// Byte offsets within a pixel.
constexpr ptrdiff_t kBlue = 0;
constexpr ptrdiff_t kGreen = 1;
constexpr ptrdiff_t kRed = 2;

/// Shorter runs, as at the edges of a path, fill no vector and are spared the cost of setting one up.
constexpr ptrdiff_t kMinVectorRun = 16;

/// Replaces every sample of a row by blend(the sample, the colour's sample, the pixel's index). It is always
/// inlined, so that it is built for its caller's instruction set.
template <typename Blender>
[[gnu::always_inline]] inline void BlendColor(uint8_t* __restrict pixels, ptrdiff_t count, DeviceColor color,
                                              Blender blend) {
  for (ptrdiff_t i = 0; i < count; ++i, pixels += kRGBChannels) {
    pixels[kBlue] = blend(pixels[kBlue], color.blue, i);
    pixels[kGreen] = blend(pixels[kGreen], color.green, i);
    pixels[kRed] = blend(pixels[kRed], color.red, i);
  }
}

constexpr auto kReplace = [](uint8_t, uint8_t color, ptrdiff_t) { return color; };

QV_VECTORIZED void FillLongRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color) {
  BlendColor(pixels, count, color, kReplace);
}

QV_VECTORIZED void TintRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color, uint8_t alpha) {
  BlendColor(pixels, count, color,
             [=](uint8_t from, uint8_t to, ptrdiff_t) { return Lerp(from, to, alpha); });
}

QV_VECTORIZED void BlendLongRow(uint8_t* __restrict pixels, ptrdiff_t count, DeviceColor color, uint8_t alpha,
                                const uint8_t* __restrict coverage) {
  if (alpha == kFullSample) {
    BlendColor(pixels, count, color,
               [=](uint8_t from, uint8_t to, ptrdiff_t i) { return Lerp(from, to, coverage[i]); });
  } else {
    BlendColor(pixels, count, color, [=](uint8_t from, uint8_t to, ptrdiff_t i) {
      return Lerp(from, Lerp(from, to, alpha), coverage[i]);
    });
  }
}

}  // namespace

void FillLERGBRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color) {
  if (color.red == color.green && color.red == color.blue) {
    std::memset(pixels, color.red, static_cast<size_t>(count) * kRGBChannels);
  } else if (count < kMinVectorRun) {
    BlendColor(pixels, count, color, kReplace);
  } else {
    FillLongRow(pixels, count, color);
  }
}

QV_VECTORIZED void LerpLERGBRows(uint8_t* out, ptrdiff_t count, const uint8_t* from, const uint8_t* to,
                                 const uint8_t* weights) {
  QV_INDEPENDENT_ITERATIONS
  for (ptrdiff_t i = 0; i < count; ++i) {
    const ptrdiff_t at = i * kRGBChannels;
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
    out[kBlue] = Over(red[i + 2 * step], opacity[i], backdrop[kBlue]);
    out[kGreen] = Over(red[i + step], opacity[i], backdrop[kGreen]);
    out[kRed] = Over(red[i], opacity[i], backdrop[kRed]);
  }
}

void LERGBChunkyReplicatedAlphaInPlaceClipper::Fill(uint8_t* pixels, ptrdiff_t count) const {
  if (alpha_ == kFullSample) return FillLERGBRow(pixels, count, color_);
  TintRow(pixels, count, color_, alpha_);
}

void LERGBChunkyReplicatedAlphaInPlaceClipper::Blend(uint8_t* pixels, ptrdiff_t count,
                                                     const uint8_t* coverage, ptrdiff_t stride) const {
  const DeviceColor color = color_;
  const uint8_t alpha = alpha_;
  if (count >= kMinVectorRun && stride == 1) {
    const ptrdiff_t done = count - count % kMinVectorRun;
    BlendLongRow(pixels, done, color, alpha, coverage);
    pixels += done * kRGBChannels;
    coverage += done;
    count -= done;
  }
  for (; count > 0; --count, pixels += kRGBChannels, coverage += stride) {
    const uint8_t weight = *coverage;
    if (weight == 0) continue;
    BlendColor(pixels, 1, color, [=](uint8_t from, uint8_t to, ptrdiff_t) {
      return Lerp(from, alpha == kFullSample ? to : Lerp(from, to, alpha), weight);
    });
  }
}

}  // namespace qv::im
