// Loops over packed LERGB rows, and LERGBChunkyReplicatedAlphaInPlaceClipper: one colour blended into a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "im/device_color.h"

// The loops over packed LERGB rows, where the time of a page goes. Rows are given by their lowest address,
// and lengths in pixels.
namespace qv::im {

// Byte offsets within a pixel.
inline constexpr ptrdiff_t kBlue = 0;
inline constexpr ptrdiff_t kGreen = 1;
inline constexpr ptrdiff_t kRed = 2;

/// Paints a colour at some alpha over every pixel, or as far as each is covered. FillLERGBRow below is the
/// way in to the first.
void PaintLERGBRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color, uint8_t alpha);
void BlendLERGBRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color, uint8_t alpha,
                   const uint8_t* coverage);

/// As PaintLERGBRow. An opaque grey, as paper is, takes no more than a memset: the many short runs of paper
/// beside what marks reach would otherwise pay for a second call each.
inline void FillLERGBRow(uint8_t* pixels, ptrdiff_t count, DeviceColor color, uint8_t alpha = kFullSample) {
  if (alpha == kFullSample && color.red == color.green && color.red == color.blue) {
    std::memset(pixels, color.red, static_cast<size_t>(count) * kRGBChannels);
  } else {
    PaintLERGBRow(pixels, count, color, alpha);
  }
}

/// Lerp from `from` to `to` by one weight for each pixel. `out` may be either of them, but must not otherwise
/// overlap.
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
  void Fill(uint8_t* pixels, ptrdiff_t count) const {
    if (count >= kVectorPixels) return FillLERGBRow(pixels, count, color_, alpha_);
    for (; count > 0; --count, pixels += kRGBChannels) Store(pixels, Masked(pixels));
  }

  /// Paints pixels by their coverage, whose samples are `stride` bytes apart.
  void Blend(uint8_t* pixels, ptrdiff_t count, const uint8_t* coverage, ptrdiff_t stride) const {
    if (count >= kVectorPixels && stride == 1) {
      const ptrdiff_t whole = count & -kVectorPixels;
      BlendLERGBRow(pixels, whole, color_, alpha_, coverage);
      pixels += whole * kRGBChannels;
      coverage += whole;
      count -= whole;
    }
    for (; count > 0; --count, pixels += kRGBChannels, coverage += stride) {
      if (*coverage == kFullSample) {
        Store(pixels, Masked(pixels));
      } else if (*coverage != 0) {
        Store(pixels, Mix(Load(pixels), Masked(pixels), *coverage));
      }
    }
  }

 private:
  /// Shorter runs, as at the edges of a path, fill no vector and are spared the cost of setting one up.
  static constexpr ptrdiff_t kVectorPixels = 16;

  /// A pixel with 16 bits for each sample, so that one multiplication serves all three.
  using Wide = uint64_t;
  static constexpr Wide kEachSample = 0x0001'0001'0001;

  static Wide Widen(Wide blue, Wide green, Wide red) { return blue | green << 16 | red << 32; }
  static Wide Load(const uint8_t* pixel) { return Widen(pixel[kBlue], pixel[kGreen], pixel[kRed]); }

  static void Store(uint8_t* pixel, Wide value) {
    pixel[kBlue] = static_cast<uint8_t>(value);
    pixel[kGreen] = static_cast<uint8_t>(value >> 16);
    pixel[kRed] = static_cast<uint8_t>(value >> 32);
  }

  /// Lerp, for each sample.
  static Wide Mix(Wide from, Wide to, Wide weight) {
    constexpr Wide kLowBytes = kFullSample * kEachSample;
    const Wide biased = from * (kFullSample - weight) + to * weight + 127 * kEachSample;
    return (biased + (biased >> 8 & kLowBytes)) >> 8 & kLowBytes;
  }

  /// What full coverage would make of a pixel.
  Wide Masked(const uint8_t* pixel) const {
    return alpha_ == kFullSample ? wide_color_ : Mix(Load(pixel), wide_color_, alpha_);
  }

  DeviceColor color_;
  uint8_t alpha_;
  Wide wide_color_ = Widen(color_.blue, color_.green, color_.red);
};

}  // namespace qv::im
