/*
 * Inverts, composes and fits affine colour maps in 16.16, and builds white adaptation out of those
 * operations. Failure travels as an empty optional: a result that touches the limit of 16.16
 * counts as overflow. WhiteScalingMatrix instead raises when a white has a component that is not
 * positive.
 */
#include "color/color_matrix.h"

#include <algorithm>
#include <cmath>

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
double Cofactor(const ColorMatrix& matrix, size_t row, size_t column) {
  // For row 0, column 1 this takes rows 1 and 2 and columns 2 and 0, which gives m12 * m20 - m10 *
  // m22, already the negated minor.
  const Tristimulus& upper = matrix.rows[(row + 1) % 3];
  const Tristimulus& lower = matrix.rows[(row + 2) % 3];
  const size_t left = (column + 1) % 3;
  const size_t right = (column + 2) % 3;
  return upper[left].ToDouble() * lower[right].ToDouble() - upper[right].ToDouble() * lower[left].ToDouble();
}

double Determinant(const ColorMatrix& matrix) {
  double sum = 0;
  for (size_t column = 0; column < 3; ++column)
    sum += matrix.rows[0][column].ToDouble() * Cofactor(matrix, 0, column);
  return sum;
}

bool IsSaturated(const Tristimulus& values) {
  return std::ranges::any_of(values, [](Fixed16_16 value) { return Abs(value) == Fixed16_16::Max(); });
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

// An inverse magnifies rounding, and 16.16 cofactors would cost a saturated colour several levels.
std::optional<ColorMatrix> ColorMatrix::Inverse() const {
  // Only an exact zero stops here; a nearly singular matrix goes on until an entry saturates.
  const double determinant = Determinant(*this);
  if (determinant == 0) return std::nullopt;
  ColorMatrix inverse;
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) {
      // Row and column are swapped on purpose: the inverse is the transposed cofactors over the
      // determinant.
      const double entry = Cofactor(*this, column, row) / determinant;
      inverse.rows[row][column].raw = TruncateToInt32(std::round(entry * Fixed16_16::kOneRaw));
    }
    if (IsSaturated(inverse.rows[row])) return std::nullopt;
  }
  // The inverse's own offset is still zero here, so Apply does only the linear part. For y = 2x +
  // 0.5 the result is x = 0.5y - 0.25.
  inverse.offset = inverse.Apply({-offset[0], -offset[1], -offset[2]});
  return inverse;
}

std::optional<ColorMatrix> ColorMatrix::Snap(const Tristimulus& illuminant, Fixed16_16 tolerance) const {
  ColorMatrix snapped = *this;
  for (size_t i = 0; i < 3; ++i) {
    const Fixed16_16 sum = rows[i][0] + rows[i][1] + rows[i][2];
    if (sum <= kLeastRowSumToSnap) return std::nullopt;
    // White gives sum + offset, and only the sum is scaled. With sum 0.95, offset 0 and a target
    // of 0.9642 the scale is about 1.015, which a tolerance of 0.02 accepts and 0.01 refuses.
    const Fixed16_16 scale = (illuminant[i] - offset[i]) / sum;
    if (scale < 1_fx - tolerance || scale > 1_fx + tolerance) return std::nullopt;
    for (Fixed16_16& entry : snapped.rows[i]) entry = entry * scale;
  }
  return snapped;
}

std::optional<ColorMatrix> Product(const ColorMatrix& second, const ColorMatrix& first) {
  // The columns must go through without second's offset, which would otherwise be added to each of
  // them; it enters once, with first's offset.
  const ColorMatrix linear = {second.rows};
  ColorMatrix product = ColorMatrix::FromColumns(linear.Apply(first.Column(0)), linear.Apply(first.Column(1)),
                                                 linear.Apply(first.Column(2)));
  product.offset = second.Apply(first.offset);
  if (std::ranges::any_of(product.rows, IsSaturated) || IsSaturated(product.offset)) return std::nullopt;
  return product;
}

ColorMatrix WhiteScalingMatrix(AppContext& ctx, const Tristimulus& from, const Tristimulus& to) {
  const std::optional<ColorMatrix> scaling = ScalingBetween(from, to);
  Require(ctx, scaling.has_value());
  return *scaling;
}

std::optional<ColorMatrix> BradfordAdaptToD50(const Tristimulus& white, const Tristimulus& d50) {
  // Whites are compared as cone responses, so a white with positive X, Y and Z can still fail if
  // one response is not positive.
  const auto cone_scaling =
      ScalingBetween(kBradfordConeResponse.Apply(white), kBradfordConeResponse.Apply(d50));
  if (!cone_scaling) return std::nullopt;
  const auto from_cones = Product(*kBradfordConeResponse.Inverse(), *cone_scaling);
  if (!from_cones) return std::nullopt;
  return Product(*from_cones, kBradfordConeResponse);
}

}  // namespace qv::color
