#include "color/color_matrix.h"

#include <utility>

#include "runtime/errors.h"

namespace qv::color {
namespace {

constexpr Fixed16_16 kLeastRowSumToSnap = Fixed16_16::FromRaw(6553);  // 0.1

constexpr ColorMatrix kBradfordConeResponse = {{
    RawTristimulus(58661, 17458, -10577),
    RawTristimulus(-49165, 112295, 2405),
    RawTristimulus(2549, -4489, 67475),
}};

/// Taking the rows and columns of the minor in cyclic order gives the cofactor its sign.
Fixed16_16 Cofactor(const ColorMatrix& matrix, size_t row, size_t column) {
  const Tristimulus& upper = matrix.rows[(row + 1) % 3];
  const Tristimulus& lower = matrix.rows[(row + 2) % 3];
  const size_t left = (column + 1) % 3;
  const size_t right = (column + 2) % 3;
  return upper[left] * lower[right] - upper[right] * lower[left];
}

std::optional<ColorMatrix> ScalingBetween(const Tristimulus& from, const Tristimulus& to) {
  Tristimulus scale;
  for (size_t i = 0; i < 3; ++i) {
    if (from[i] <= 0_fx || to[i] <= 0_fx) return std::nullopt;
    scale[i] = to[i] / from[i];
  }
  return ColorMatrix::Diagonal(scale);
}

}  // namespace

Fixed16_16 ColorMatrix::Determinant() const {
  return rows[0][0] * Cofactor(*this, 0, 0) + rows[0][1] * Cofactor(*this, 0, 1) +
         rows[0][2] * Cofactor(*this, 0, 2);
}

std::optional<ColorMatrix> ColorMatrix::Inverse() const {
  const Fixed16_16 determinant = Determinant();
  if (determinant == 0_fx) return std::nullopt;
  ColorMatrix inverse;
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) {
      const Fixed16_16 adjugate = Cofactor(*this, column, row);
      if (FixedDivOverflows(adjugate, determinant)) return std::nullopt;
      inverse.rows[row][column] = adjugate / determinant;
    }
  }
  inverse.offset = inverse.Apply({-offset[0], -offset[1], -offset[2]});
  return inverse;
}

std::optional<ColorMatrix> ColorMatrix::Snap(const Tristimulus& illuminant, Fixed16_16 tolerance) const {
  ColorMatrix snapped = *this;
  for (size_t i = 0; i < 3; ++i) {
    const Fixed16_16 sum = rows[i][0] + rows[i][1] + rows[i][2];
    if (sum <= kLeastRowSumToSnap) return std::nullopt;
    const Fixed16_16 scale = (illuminant[i] - offset[i]) / sum;
    if (scale < 1_fx - tolerance || scale > 1_fx + tolerance) return std::nullopt;
    for (Fixed16_16& entry : snapped.rows[i]) entry = entry * scale;
  }
  return snapped;
}

std::optional<ColorMatrix> Product(const ColorMatrix& second, const ColorMatrix& first) {
  bool overflow = false;
  const auto dot = [&](const Tristimulus& row, const Tristimulus& column, Fixed16_16 start) {
    int64_t sum = start.raw;
    for (size_t k = 0; k < 3; ++k) sum += FixedMulFlag(row[k], column[k], overflow).raw;
    overflow |= !std::in_range<int32_t>(sum);
    return Fixed16_16::FromRaw(Saturate32(sum));
  };
  ColorMatrix product;
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      product.rows[i][j] = dot(second.rows[i], {first.rows[0][j], first.rows[1][j], first.rows[2][j]}, 0_fx);
    }
    product.offset[i] = dot(second.rows[i], first.offset, second.offset[i]);
  }
  if (overflow) return std::nullopt;
  return product;
}

ColorMatrix WhiteScalingMatrix(AppContext& ctx, const Tristimulus& from, const Tristimulus& to) {
  const std::optional<ColorMatrix> scaling = ScalingBetween(from, to);
  Require(ctx, scaling.has_value());
  return *scaling;
}

std::optional<ColorMatrix> BradfordAdaptToD50(const Tristimulus& white, const Tristimulus& d50) {
  const auto cone_scaling =
      ScalingBetween(kBradfordConeResponse.Apply(white), kBradfordConeResponse.Apply(d50));
  if (!cone_scaling) return std::nullopt;
  const auto from_cones = Product(*kBradfordConeResponse.Inverse(), *cone_scaling);
  if (!from_cones) return std::nullopt;
  return Product(*from_cones, kBradfordConeResponse);
}

}  // namespace qv::color
