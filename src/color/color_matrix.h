// Colours of three components, and the affine maps between them, chromatic adaptation among them.
#pragma once

#include <array>
#include <optional>

#include "runtime/app_context.h"
#include "runtime/fixed.h"

namespace qv::color {

/// A colour of three components, most often CIE X, Y and Z.
using Tristimulus = std::array<Fixed16_16, 3>;

/// An affine map of three components. In a colorant matrix the columns are the XYZ of red, green and blue.
struct ColorMatrix {
  std::array<Tristimulus, 3> rows{};
  Tristimulus offset{};

  static constexpr ColorMatrix Diagonal(const Tristimulus& scale) {
    return {{{{scale[0], 0_fx, 0_fx}, {0_fx, scale[1], 0_fx}, {0_fx, 0_fx, scale[2]}}}};
  }
  static constexpr ColorMatrix Scaling(Fixed16_16 scale) { return Diagonal({scale, scale, scale}); }
  static constexpr ColorMatrix Identity() { return Scaling(1_fx); }
  static constexpr ColorMatrix FromColumns(const Tristimulus& a, const Tristimulus& b, const Tristimulus& c) {
    return {{{{a[0], b[0], c[0]}, {a[1], b[1], c[1]}, {a[2], b[2], c[2]}}}};
  }

  Tristimulus Column(size_t index) const { return {rows[0][index], rows[1][index], rows[2][index]}; }

  /// Each result is rounded once, and saturates. Near black a unit of linear light is a visible level.
  Tristimulus Apply(const Tristimulus& color) const {
    constexpr int kHeadroom = 2;
    constexpr int kShift = Fixed16_16::kFractionBits - kHeadroom;
    Tristimulus result;
    for (size_t i = 0; i < 3; ++i) {
      int64_t sum = 1 << (kShift - 1);
      for (size_t j = 0; j < 3; ++j) sum += int64_t{rows[i][j].raw} * color[j].raw >> kHeadroom;
      result[i].raw = Saturate32((sum >> kShift) + offset[i].raw);
    }
    return result;
  }

  /// Nothing when the matrix is singular, or so nearly that its inverse does not fit 16.16.
  std::optional<ColorMatrix> Inverse() const;

  /// The matrix with its rows scaled so that (1, 1, 1) gives exactly `illuminant`. Nothing when that would
  /// scale a row by more than `tolerance`.
  std::optional<ColorMatrix> Snap(const Tristimulus& illuminant, Fixed16_16 tolerance) const;

  bool operator==(const ColorMatrix&) const = default;
};

/// The map that applies `first` and then `second`. Nothing on overflow.
std::optional<ColorMatrix> Product(const ColorMatrix& second, const ColorMatrix& first);

/// Scales each of X, Y and Z so that one white becomes the other. Malformed unless both are positive.
ColorMatrix WhiteScalingMatrix(AppContext& ctx, const Tristimulus& from, const Tristimulus& to);

/// Bradford's chromatic adaptation from `white` to the illuminant of the connection space. Nothing when
/// `white` is no colour that an eye could adapt to.
std::optional<ColorMatrix> BradfordAdaptToD50(const Tristimulus& white, const Tristimulus& d50);

/// Three numbers given as raw 16.16 words, the way profiles give them.
constexpr Tristimulus RawTristimulus(int32_t x, int32_t y, int32_t z) {
  return {Fixed16_16::FromRaw(x), Fixed16_16::FromRaw(y), Fixed16_16::FromRaw(z)};
}

}  // namespace qv::color
