#pragma once

#include <array>

#include "color/color_matrix.h"
#include "runtime/fixed.h"

// Inside the engine Lab is encoded in 0..1.0: L* / 100, (a* + 128) / 255 and (b* + 128) / 255.

namespace qv::color {

/// The minimum and the maximum of L*, a* and b*.
using LabRanges = std::array<Fixed16_16, 6>;

inline constexpr LabRanges kDefaultLabRanges = {0_fx, 100_fx, -128_fx, 127_fx, -128_fx, 127_fx};

inline Fixed16_16 EncodeLightness(Fixed16_16 lightness) { return lightness / 100; }
inline Fixed16_16 DecodeLightness(Fixed16_16 encoded) { return encoded * 100; }
inline Fixed16_16 EncodeChroma(Fixed16_16 chroma) { return (chroma + 128_fx) / 255; }

/// Near black the cube law between lightness and luminance gives way to a straight line.
inline constexpr Fixed16_16 kToeLightness = 8_fx;
inline constexpr Fixed16_16 kToeLuminancePerLightness = Fixed16_16::FromRaw(72);

/// The CIE's relation between L* and relative luminance, continued to negative values by symmetry.
Fixed16_16 LuminanceFromLightness(Fixed16_16 lightness);
Fixed16_16 LightnessFromLuminance(Fixed16_16 luminance);

/// The three lightnesses whose luminances are X, Y and Z of an encoded Lab colour. They are linear in it.
Tristimulus LightnessesOfXYZ(const Tristimulus& lab);

/// Between encoded Lab and XYZ relative to the white, which is (1, 1, 1).
Tristimulus RelativeXYZFromLab(const Tristimulus& lab);
Tristimulus LabFromRelativeXYZ(const Tristimulus& xyz);

}  // namespace qv::color
