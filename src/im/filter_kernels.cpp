/*
 * Turns a filter mode, style and scale into a weighting function and a range of taps around a
 * sample. KernelSetup gets a shape and a tap budget from ChooseKernel, then widens the shape's
 * support by the reduction, as far as the budget allows. Each mode falls back to the box once the
 * scale is small enough, so thresholds, budgets and supports depend on one another.
 */
#include "im/filter_kernels.h"

#include <algorithm>

namespace qv::im {
namespace {

using Shape = FilterKernel::Shape;

constexpr Fixed16_16 Raw(int32_t raw) { return Fixed16_16::FromRaw(raw); }

// The scales from which a kernel gets by with fewer taps.
constexpr Fixed16_16 kNearlyFullSize = Raw(62259);  // 0.95
// This threshold is 0.67 and not two thirds: it lies above the kTwoThirds used in the kernel
// formulas, so the two are not interchangeable.
constexpr Fixed16_16 kTwoThirdsSize = Raw(43909);   // 0.67
constexpr Fixed16_16 kNearlyHalfSize = Raw(29491);  // 0.45
constexpr Fixed16_16 kThirdSize = Raw(19660);       // 0.30
constexpr Fixed16_16 kFifthSize = Raw(14417);       // 0.22

/// Above this enlargement a Keys cubic rings too much.
constexpr Fixed16_16 kLargestKeysScale = 4_fx;

/// The reduction at which a Keys cubic is at its sharpest.
constexpr Fixed16_16 kSmallestKeysScale = 0.03125_fx;

// These fractions are cut, not rounded: 0.1 × 65536 = 6553.6 becomes 6553, so ten tenths come to
// 65530, six raw steps short of 1.
constexpr Fixed16_16 kOneTenth = Raw(6553);
constexpr Fixed16_16 kOneSixth = Raw(10922);
constexpr Fixed16_16 kOneThird = Raw(21845);
constexpr Fixed16_16 kTwoFifths = Raw(26214);
constexpr Fixed16_16 kThreeFifths = Raw(39321);
constexpr Fixed16_16 kTwoThirds = Raw(43690);
constexpr Fixed16_16 kFourFifths = Raw(52428);
constexpr Fixed16_16 kPi = Raw(205887);

/// Brings the area under Lanczos-3 to 1.
constexpr Fixed16_16 kLanczos3Gain = Raw(65733);

Fixed16_16 Cubic(Fixed16_16 x, Fixed16_16 c3, Fixed16_16 c2, Fixed16_16 c1, Fixed16_16 c0) {
  return ((c3 * x + c2) * x + c1) * x + c0;
}

// These take a distance that is within their support.

Fixed16_16 KeysCubicKernel(Fixed16_16 x, Fixed16_16 a) {
  // Both pieces give 0 at distance 1, and the first gives 1 at 0, so a sample that falls on a
  // pixel keeps its value. With a = -0.5, distance 0.5 weighs 0.5625 and 1.5 weighs -0.0625; two
  // of each add up to 1.
  if (x < 1_fx) return Cubic(x, a + 2_fx, -(a + 3_fx), 0_fx, 1_fx);
  return Cubic(x, a, -5_fx * a, 8_fx * a, -4_fx * a);
}

Fixed16_16 BSplineKernel(Fixed16_16 x) {
  // The pieces meet at 1/6. The centre weighs only 2/3, so this kernel blurs even a picture that
  // is not scaled.
  if (x < 1_fx) return Cubic(x, 0.5_fx, -1_fx, 0_fx, kTwoThirds);
  const Fixed16_16 rest = 2_fx - x;
  return rest * rest * rest * kOneSixth;
}

Fixed16_16 MitchellNetravaliKernel(Fixed16_16 x, Fixed16_16 b, Fixed16_16 c) {
  if (x < 1_fx)
    return Cubic(x, 12_fx - 9_fx * b - 6_fx * c, 12_fx * b + 6_fx * c - 18_fx, 0_fx, 6_fx - 2_fx * b) / 6_fx;
  return Cubic(x, -b - 6_fx * c, 6_fx * b + 30_fx * c, -(12_fx * b + 48_fx * c), 8_fx * b + 24_fx * c) / 6_fx;
}

Fixed16_16 Sinc(Fixed16_16 x) {
  const Fixed16_16 angle = x * kPi;
  // Guards the division at the centre, where the limit is 1.
  return angle == 0_fx ? 1_fx : FixedSin(angle) / angle;
}

Fixed16_16 LanczosKernel(Fixed16_16 x, Fixed16_16 lobes) { return Sinc(x) * Sinc(x / lobes); }

struct KernelChoice {
  FilterKernel kernel;
  int32_t tap_budget;  ///< The most taps that a reduction may stretch the kernel over.
};

KernelChoice TentTapChoice(Fixed16_16 scale) {
  struct Step {
    Fixed16_16 from_scale;
    int32_t taps;
  };
  // The first step that fits wins, so the scales must stay in descending order. A scale of 0.5
  // misses 0.95 and 0.67 and takes 4 taps at 0.45; below the last step the box takes over.
  constexpr Step kSteps[] = {
      {kNearlyFullSize, 2}, {kTwoThirdsSize, 3}, {kNearlyHalfSize, 4}, {kThirdSize, 6}, {kFifthSize, 8}};
  for (const Step& step : kSteps) {
    if (scale >= step.from_scale) return {{Shape::Tent}, step.taps};
  }
  return {{Shape::Box}, 16};
}

/// The value at x of the line through (x0, y0) and (x1, y1).
Fixed16_16 LerpParam(Fixed16_16 x0, Fixed16_16 y0, Fixed16_16 x1, Fixed16_16 y1, Fixed16_16 x) {
  return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

// An offset to the Keys parameter, not the parameter itself; negative values sharpen.
// KeysParameter adds it at the small end of each line only, so the styles agree at scale 4 (-0.4)
// and at 0.67 (-0.8).
Fixed16_16 BaseKeysParameter(CubicStyle style) {
  switch (style) {
    case CubicStyle::Soft: return 0.25_fx;
    case CubicStyle::Softer: return 0.5_fx;
    case CubicStyle::Sharp: return -kThreeFifths;
    case CubicStyle::Sharper: return -kFourFifths;
    default: return 0_fx;
  }
}

/// The smaller the picture gets, the more it is sharpened.
Fixed16_16 KeysParameter(const FilterRequest& request) {
  const Fixed16_16 base = BaseKeysParameter(request.style);
  const Fixed16_16 reduction = request.scale_override != 0_fx ? request.scale_override : request.scale;
  // Scales between 0.67 and 0.95 use the second line too, extended past its end. For the normal
  // style at 0.5 it gives about -1.12, which the rounding to tenths below turns into -1.1.
  const Fixed16_16 exact =
      request.scale >= kNearlyFullSize
          ? LerpParam(kNearlyFullSize, base - kFourFifths, kLargestKeysScale, -kTwoFifths, request.scale)
          : LerpParam(kSmallestKeysScale, base - 2_fx, kTwoThirdsSize, -kFourFifths,
                      std::max(kSmallestKeysScale, reduction));
  return Fixed16_16::FromInt((exact * 10_fx).Round()) * kOneTenth;
}

KernelChoice CubicKernelChoice(const FilterRequest& request, int32_t box_budget) {
  const Fixed16_16 scale = request.scale;
  if (scale < kNearlyHalfSize) return {{Shape::Box}, box_budget};
  const int32_t budget = scale >= kNearlyFullSize ? 4 : scale >= kTwoThirdsSize ? 6 : 8;
  // Tested before the enlargement limit, so a B-spline stays one at any enlargement, while a Keys
  // cubic gives way to Mitchell-Netravali above 4.
  if (request.style == CubicStyle::BSpline) return {{Shape::BSpline}, budget};
  if (scale > kLargestKeysScale) return {{Shape::MitchellNetravali}, budget};
  return {{Shape::KeysCubic, KeysParameter(request)}, budget};
}

KernelChoice LanczosKernelChoice(Fixed16_16 scale, Shape at_full_size) {
  return {{scale < kTwoThirdsSize    ? Shape::Box
           : scale < kNearlyFullSize ? Shape::Lanczos4
                                     : at_full_size},
          kMaxFilterTaps};
}

KernelChoice ChooseKernel(const FilterRequest& request) {
  switch (request.mode) {
    case FilterMode::Box: break;
    case FilterMode::Tent: return TentTapChoice(request.scale);
    case FilterMode::Cubic16: return CubicKernelChoice(request, 16);
    case FilterMode::Cubic20: return CubicKernelChoice(request, 20);
    case FilterMode::Cubic24: return CubicKernelChoice(request, 24);
    case FilterMode::Cubic32: return CubicKernelChoice(request, 32);
    case FilterMode::Lanczos3: return LanczosKernelChoice(request.scale, Shape::Lanczos3);
    case FilterMode::Lanczos4: return LanczosKernelChoice(request.scale, Shape::Lanczos4);
  }
  return {{Shape::Box}, kMaxFilterTaps};
}

}  // namespace

Fixed16_16 FilterKernel::Support() const {
  switch (shape) {
    case Shape::Box: return 0.5_fx;
    case Shape::Tent: return 1_fx;
    case Shape::Lanczos3: return 3_fx;
    case Shape::Lanczos4: return 4_fx;
    default: return 2_fx;
  }
}

Fixed16_16 FilterKernel::operator()(Fixed16_16 x) const {
  const Fixed16_16 distance = Abs(x);
  // A box has one of its two edges, so that a sample between two pixels belongs to exactly one.
  if (distance >= Support()) return shape == Shape::Box && x == Support() ? 1_fx : 0_fx;
  // Only distances inside the support get here. The kernel functions rely on that, as their
  // polynomials do not stay 0 beyond it.
  switch (shape) {
    case Shape::Box: break;
    case Shape::Tent: return 1_fx - distance;
    case Shape::KeysCubic: return KeysCubicKernel(distance, keys_parameter);
    case Shape::BSpline: return BSplineKernel(distance);
    case Shape::MitchellNetravali: return MitchellNetravaliKernel(distance, kOneThird, kOneThird);
    case Shape::Lanczos3: return LanczosKernel(distance, 3_fx) * kLanczos3Gain;
    case Shape::Lanczos4: return LanczosKernel(distance, 4_fx);
  }
  return 1_fx;
}

IntRect FilterSamplingData::KernelExtentRect(const IntRect& source) const {
  // A pixel p is read by the samples from p - last_tap to p - first_tap, so the last tap sets the
  // margin on the low side and the first tap the one on the high side. With taps -1 to 0 of a
  // tent, 10..20 grows to 9..22.
  const int32_t before = IsBlockAverage() || TapCount() % 2 == 1 ? last_tap : last_tap + 1;
  const int32_t after = IsBlockAverage() ? -first_tap : 1 - first_tap;
  return {IntAddSat(source.x0, -before), IntAddSat(source.y0, -before), IntAddSat(source.x1, after),
          IntAddSat(source.y1, after)};
}

FilterSamplingData KernelSetup(const FilterRequest& request) {
  const KernelChoice choice = ChooseKernel(request);
  const Fixed16_16 support = choice.kernel.Support();
  Fixed16_16 radius = support;
  if (request.scale < 1_fx) {
    // Half the budget is the widest radius, though never less than the kernel's own support. A
    // tent at 0.32 would need 1 / 0.32 = 3.125, but its 6 taps allow 3, which gives taps -3 to 2.
    const Fixed16_16 affordable = std::max(Fixed16_16::FromInt(choice.tap_budget) * 0.5_fx, support);
    radius = std::min(affordable, support / request.scale);
  }
  return {choice.kernel, request.scale, (0.5_fx - radius).Floor(), radius.Round() - 1};
}

}  // namespace qv::im
