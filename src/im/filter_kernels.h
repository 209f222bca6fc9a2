// The kernels that pictures are resampled with, and their fitting to a scale.
#pragma once

#include <cstdint>

#include "runtime/fixed.h"
#include "runtime/geometry.h"

namespace qv::im {

/// The family of kernels that a picture is resampled with. Every family turns to a plain average when the
/// picture is reduced far enough; the cubic modes differ in how many pixels that average may span.
enum class FilterMode { Box, Tent, Cubic16, Cubic20, Cubic24, Cubic32, Lanczos3, Lanczos4 };

/// The character of a cubic filter.
enum class CubicStyle { Soft, Softer, Normal, Sharp, Sharper, BSpline };

struct FilterRequest {
  FilterMode mode = FilterMode::Box;
  CubicStyle style = CubicStyle::Normal;
  Fixed16_16 scale = 1_fx;    ///< Below 1 the picture is reduced.
  Fixed16_16 scale_override;  ///< Unless 0, it tunes a reducing cubic in place of the scale.
};

/// A symmetric weighting function of the distance from a sample, in pixels.
struct FilterKernel {
  enum class Shape { Box, Tent, KeysCubic, BSpline, MitchellNetravali, Lanczos3, Lanczos4 };

  Shape shape = Shape::Box;
  Fixed16_16 keys_parameter;  ///< The slope of a Keys cubic at distance 1.

  /// The distance beyond which the kernel is 0.
  Fixed16_16 Support() const;

  Fixed16_16 operator()(Fixed16_16 x) const;
};

/// The most taps that a kernel has along one axis.
inline constexpr int32_t kMaxFilterTaps = 66;

/// A kernel, fitted to a scale.
struct FilterSamplingData {
  FilterKernel kernel;
  Fixed16_16 scale;
  int32_t first_tap = 0;
  int32_t last_tap = 0;

  int32_t TapCount() const { return last_tap - first_tap + 1; }

  /// Whether every tap weighs the same.
  bool IsBlockAverage() const { return kernel.shape == FilterKernel::Shape::Box; }

  /// `source` with the margin that the kernel reaches into.
  IntRect KernelExtentRect(const IntRect& source) const;
};

/// Chooses the kernel and the taps for a request.
FilterSamplingData KernelSetup(const FilterRequest& request);

}  // namespace qv::im
