#pragma once

#include <cstdint>
#include <span>

#include "runtime/matrix.h"
#include "truetype/arithmetic.h"

namespace qv::truetype {

/// Turns font units into 26.6 pixels along one axis, by the cheapest method that is exact.
class TTAxisScaler {
 public:
  /// Scales everything to 0.
  TTAxisScaler() = default;

  /// The em must have 16 to 16,384 units, and the size must not be negative.
  TTAxisScaler(Fixed16_16 pixels_per_em, uint16_t units_per_em);

  F26Dot6 Scale(int32_t font_units) const {
    if (method_ == Method::Shift) return ScaleByShift(font_units, shift_);
    if (method_ == Method::Division) return ScaleByDivision(font_units, multiplier_);
    return MultiplyBy(font_units, factor_);
  }

  /// Scales font units that already carry six fraction bits.
  F26Dot6 Scale26Dot6(int32_t font_units) const;

  /// The inverse of Scale26Dot6.
  int32_t Unscale(F26Dot6 pixels) const { return DivideBy(pixels, PixelsPerUnit()); }

 private:
  enum class Method : uint8_t { Shift, Division, FixedMul };

  F26Dot6 ScaleByShift(int32_t value, int shift) const {
    return static_cast<F26Dot6>((TTMul64(value, multiplier_) + divisor_ / 2) >> shift);
  }
  F26Dot6 ScaleByDivision(int32_t value, int32_t multiplier) const {
    return TTMulDiv(value, multiplier, divisor_);
  }
  Fixed16_16 PixelsPerUnit() const { return Fixed16_16::FromRaw(factor_.raw >> 6); }

  Fixed16_16 factor_{};  ///< The multiplier over the divisor.
  int32_t multiplier_ = 0;
  int32_t divisor_ = 1;
  int shift_ = 0;
  Method method_ = Method::Shift;
};

/// The scalers of both axes for a matrix from ems to pixels. Glyphs are hinted upright at these two sizes;
/// whatever else the matrix does is applied afterwards.
struct TTScaler {
  TTScaler() = default;
  TTScaler(FixedPoint pixels_per_em, uint16_t units_per_em)
      : x(pixels_per_em.x, units_per_em), y(pixels_per_em.y, units_per_em) {}

  TTPoint Scale(TTPoint point) const { return {x.Scale(point.x), y.Scale(point.y)}; }
  TTPoint Scale26Dot6(TTPoint point) const { return {x.Scale26Dot6(point.x), y.Scale26Dot6(point.y)}; }
  TTPoint Unscale(TTPoint point) const { return {x.Unscale(point.x), y.Unscale(point.y)}; }

  TTAxisScaler x;
  TTAxisScaler y;
};

/// How much a matrix enlarges each axis: the largest magnitude in each of its rows.
FixedPoint AxisScales(const Matrix& matrix);

/// What GETINFO tells a program about the matrix.
struct TTTransformClass {
  bool rotated = false;
  bool stretched = false;
};

TTTransformClass ClassifyTransform(const Matrix& matrix);

/// Maps points through the linear part of a matrix whose rows are first divided by `scales`, which the points
/// already have. A scale of 0 collapses them to the origin.
void TransformPoints(std::span<TTPoint> points, const Matrix& matrix, FixedPoint scales);

}  // namespace qv::truetype
