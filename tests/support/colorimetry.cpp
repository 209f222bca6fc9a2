/*
 * Converts colours between RGB, XYZ and Lab in floating point, and runs colours through the
 * library's converters for comparison. XYZ relative to D50 is the meeting point: ToXYZ and
 * LevelsOf, and likewise LabOf and XYZOfLab, undo each other within the gamut. Matrices are stored
 * by columns, which lets Solve swap one out whole.
 */
#include "support/colorimetry.h"

#include <algorithm>
#include <cmath>

namespace qv::test {
namespace {

// Taking the indices cyclically gives each cofactor its sign without an explicit minus.
double Determinant(const Columns& m) {
  double sum = 0;
  for (size_t i = 0; i < 3; ++i) {
    sum += m[i][0] * (m[(i + 1) % 3][1] * m[(i + 2) % 3][2] - m[(i + 1) % 3][2] * m[(i + 2) % 3][1]);
  }
  return sum;
}

template <typename Function>
Triple Each(Function function) {
  return {function(0), function(1), function(2)};
}

// Where the cube root meets the straight line: at t = (6/29)^3 the line gives 2/29 + 4/29 = 6/29,
// the same as the root.
constexpr double kKnee = 6.0 / 29;

}  // namespace

Triple Multiply(const Columns& matrix, const Triple& vector) {
  return Each(
      [&](int i) { return matrix[0][i] * vector[0] + matrix[1][i] * vector[1] + matrix[2][i] * vector[2]; });
}

// Cramer's rule: component i is the determinant with column i replaced by the image, over the
// plain one, which must not be zero.
Triple Solve(const Columns& matrix, const Triple& image) {
  return Each([&](int i) {
    Columns replaced = matrix;
    replaced[i] = image;
    return Determinant(replaced) / Determinant(matrix);
  });
}

Triple RGBModel::ToXYZ(const Triple& rgb) const {
  return Multiply(colorants, Each([&](int i) { return std::pow(rgb[i], gamma); }));
}

Triple RGBModel::LevelsOf(const Triple& xyz) const {
  const Triple light = Solve(colorants, xyz);
  // Clamping comes first because a negative base with a fractional exponent gives NaN. At gamma
  // 2.2 a light of 0.5 becomes about level 186.
  return Each([&](int i) { return 255 * std::pow(std::clamp(light[i], 0.0, 1.0), 1 / gamma); });
}

Triple LabOf(const Triple& xyz) {
  const Triple f = Each([&](int i) {
    const double t = xyz[i] / kD50[i];
    return t > std::pow(kKnee, 3) ? std::cbrt(t) : t / (3 * kKnee * kKnee) + 4.0 / 29;
  });
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

Triple XYZOfLab(const Triple& lab) {
  const double y = (lab[0] + 16) / 116;
  const Triple f = {y + lab[1] / 500, y, y - lab[2] / 200};
  return Each([&](int i) {
    return kD50[i] * (f[i] > kKnee ? std::pow(f[i], 3) : 3 * kKnee * kKnee * (f[i] - 4.0 / 29));
  });
}

// Scales the cone responses by the ratio of D50 to `white` and solves back to XYZ, so `white`
// itself lands on D50.
Triple AdaptToD50(const Triple& xyz, const Triple& white) {
  constexpr Columns kBradford = {
      {{0.8951, -0.7502, 0.0389}, {0.2664, 1.7135, -0.0685}, {-0.1614, 0.0367, 1.0296}}};
  return Solve(kBradford, Each([&](int i) {
                 return Multiply(kBradford, xyz)[i] * Multiply(kBradford, kD50)[i] /
                        Multiply(kBradford, white)[i];
               }));
}

std::vector<Triple> ColorGrid(int points) {
  std::vector<Triple> grid;
  const double last = points - 1;
  for (int i = 0; i < points * points * points; ++i) {
    // Reads i as a three-digit number in base `points`: with 3 points, i = 5 has digits 0, 1, 2
    // and gives {0, 0.5, 1}. At least 2 points are needed, as `last` is the divisor.
    grid.push_back({i / points / points / last, i / points % points / last, i % points / last});
  }
  return grid;
}

Triple Fill(AppContext& ctx, color::ColorSpace& space, color::ICCColorSpace& target,
            const std::vector<double>& components, RenderingIntent intent) {
  const TransientHeap::Frame frame(ctx.Arena());
  color::FixedConverter& converter = space.MakeFixedConverter(target, intent);
  std::vector<Fixed16_16> source(components.size());
  std::ranges::transform(components, source.begin(), Fixed16_16::FromDouble);
  // Has room for the largest profile, but only the first three channels are read, so the target
  // must have three.
  std::array<Fixed16_16, color::kMaxICCChannels> result;
  converter.ConvertColor(result.data(), source.data());
  return Each([&](int i) { return 255 * result[i].ToDouble(); });
}

std::vector<Triple> Row(AppContext& ctx, color::ColorSpace& space, color::ICCColorSpace& target,
                        const std::vector<uint8_t>& samples) {
  const TransientHeap::Frame frame(ctx.Arena());
  color::ByteConverter& converter = space.MakeByteConverter(target, RenderingIntent::RelativeColorimetric);
  std::vector<Triple> pixels(samples.size() / space.ComponentCount());
  std::vector<uint8_t> bytes(3 * pixels.size());
  converter.ConvertSpan(bytes.data(), samples.data(), pixels.size());
  // Byte 4 is channel 1 of pixel 1.
  for (size_t i = 0; i < bytes.size(); ++i) pixels[i / 3][i % 3] = bytes[i];
  return pixels;
}

}  // namespace qv::test
