#pragma once

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <vector>

#include "color/icc_color_space.h"

// The textbook formulas in double precision, and the library's answers on the same scale.

namespace qv::test {

using Triple = std::array<double, 3>;
using Columns = std::array<Triple, 3>;

inline constexpr Triple kD50 = {0.9642, 1.0, 0.8249};

/// An RGB space with one gamma, whose colorants add up to D50.
struct RGBModel {
  Triple ToXYZ(const Triple& rgb) const;
  /// In levels, 0..255, clipped to the gamut.
  Triple LevelsOf(const Triple& xyz) const;

  Columns colorants;
  double gamma;
};

inline constexpr RGBModel kMonitor = {
    {{{0.436030, 0.222499, 0.013913}, {0.385115, 0.716891, 0.097054}, {0.143055, 0.060611, 0.713933}}}, 2.2};
inline constexpr RGBModel kPanel = {
    {{{0.421600, 0.240936, 0.033661}, {0.389572, 0.570419, 0.125763}, {0.153030, 0.188644, 0.665466}}},
    2.1015625};

Triple Multiply(const Columns& matrix, const Triple& vector);
/// The vector that `matrix` takes to `image`.
Triple Solve(const Columns& matrix, const Triple& image);

Triple LabOf(const Triple& xyz);
Triple XYZOfLab(const Triple& lab);
Triple AdaptToD50(const Triple& xyz, const Triple& white);

/// Every colour whose components are among `points` evenly spaced values from 0 to 1, the last varying
/// fastest.
std::vector<Triple> ColorGrid(int points);

/// A colour through the 16.16 converter, in levels.
Triple Fill(AppContext& ctx, color::ColorSpace& space, color::ICCColorSpace& target,
            const std::vector<double>& components,
            RenderingIntent intent = RenderingIntent::RelativeColorimetric);

/// A row through the byte converter.
std::vector<Triple> Row(AppContext& ctx, color::ColorSpace& space, color::ICCColorSpace& target,
                        const std::vector<uint8_t>& samples);

inline auto IsWithin(double levels, const Triple& expected) {
  return testing::Pointwise(testing::DoubleNear(levels), expected);
}

}  // namespace qv::test
