/*
 * Converts between encoded Lab and white-relative XYZ by way of three lightnesses, one each for X,
 * Y and Z. LightnessesOfXYZ is the linear part of decoding and LuminanceFromLightness the curved
 * part, so a caller can interpolate between the two. LabFromRelativeXYZ goes the other way, taking
 * lightnesses first and their differences after.
 */
#include "color/lab.h"

#include <algorithm>

namespace qv::color {
namespace {

// About 0.00885, where L* is about 8, so both directions change from line to cube at nearly the
// same point.
constexpr Fixed16_16 kToeLuminance = Fixed16_16::FromRaw(580);
constexpr Fixed16_16 kToeLightnessPerLuminance = Fixed16_16::FromRaw(59198426);  // 903.3

constexpr Fixed16_16 kOneThird = Fixed16_16::FromRaw(21845);
constexpr Fixed16_16 kLightnessPerA = Fixed16_16::FromRaw(15204);   // 116 / 500
constexpr Fixed16_16 kLightnessPerB = Fixed16_16::FromRaw(38010);   // 116 / 200
constexpr Fixed16_16 kAPerLightness = Fixed16_16::FromRaw(282482);  // 500 / 116
constexpr Fixed16_16 kBPerLightness = Fixed16_16::FromRaw(112993);  // 200 / 116

Fixed16_16 DecodeChroma(Fixed16_16 encoded) { return std::clamp(encoded * 255 - 128_fx, -128_fx, 127_fx); }

Fixed16_16 WithSignOf(Fixed16_16 sign, Fixed16_16 magnitude) { return sign < 0_fx ? -magnitude : magnitude; }

}  // namespace

Fixed16_16 LuminanceFromLightness(Fixed16_16 lightness) {
  const Fixed16_16 magnitude = Abs(lightness);
  if (magnitude <= kToeLightness) return WithSignOf(lightness, magnitude * kToeLuminancePerLightness);
  // L* 50 gives 66 / 116, about 0.569, whose cube is about 0.184.
  const Fixed16_16 root = (magnitude + 16_fx) / 116;
  return WithSignOf(lightness, root * root * root);
}

Fixed16_16 LightnessFromLuminance(Fixed16_16 luminance) {
  const Fixed16_16 magnitude = Abs(luminance);
  if (magnitude < kToeLuminance) return WithSignOf(luminance, magnitude * kToeLightnessPerLuminance);
  return WithSignOf(luminance, FixedPow(magnitude, kOneThird) * 116 - 16_fx);
}

Tristimulus LightnessesOfXYZ(const Tristimulus& lab) {
  const Fixed16_16 lightness = DecodeLightness(lab[0]);
  // An a* of 50 puts the lightness of X 11.6 above that of Y.
  return {lightness + DecodeChroma(lab[1]) * kLightnessPerA, lightness,
          lightness - DecodeChroma(lab[2]) * kLightnessPerB};
}

Tristimulus RelativeXYZFromLab(const Tristimulus& lab) {
  const auto [x, y, z] = LightnessesOfXYZ(lab);
  // Strong chroma in a dark colour can push these below 0: L* 10 with b* 50 gives Z a lightness of
  // -19, which becomes 0.
  return {LuminanceFromLightness(std::max(x, 0_fx)), LuminanceFromLightness(y),
          LuminanceFromLightness(std::max(z, 0_fx))};
}

Tristimulus LabFromRelativeXYZ(const Tristimulus& xyz) {
  const Fixed16_16 x = LightnessFromLuminance(xyz[0]);
  const Fixed16_16 y = LightnessFromLuminance(xyz[1]);
  const Fixed16_16 z = LightnessFromLuminance(xyz[2]);
  return {EncodeLightness(y), EncodeChroma(kAPerLightness * (x - y)), EncodeChroma(kBPerLightness * (y - z))};
}

}  // namespace qv::color
