/*
 * Checks which kernel and how many taps a filter mode and scale lead to, and then the kernels'
 * values at a few points. The first test goes through KernelSetup, while the second builds kernels
 * directly and calls them, so an error of choice and one of formula show up apart. Failures in the
 * tables print the index of the row.
 */
#include "im/filter_kernels.h"

#include <numbers>

#include "canvas.h"

namespace qv::im {
namespace {

using Shape = FilterKernel::Shape;

TEST(FilterKernels, AreChosenByModeAndScale) {
  struct Case {
    FilterMode mode;
    Fixed16_16 scale;
    Shape shape;
    int32_t taps;
  };
  // Taps follow the kernel's width over the scale: a cubic four wide takes 6 at 0.7, where 4 / 0.7
  // is 5.7, and 8 at 0.46, where it is 8.7. Where the mode's limit is far exceeded, as at 0.01, a
  // box of 16 or 24 taps takes over.
  const Case cases[] = {{FilterMode::Box, 3_fx, Shape::Box, 1},
                        {FilterMode::Box, 0.25_fx, Shape::Box, 4},
                        {FilterMode::Box, 0_fx, Shape::Box, kMaxFilterTaps},
                        {FilterMode::Tent, Fixed16_16::FromRaw(62259), Shape::Tent, 2},
                        {FilterMode::Tent, 0.6_fx, Shape::Tent, 4},
                        {FilterMode::Tent, 0.25_fx, Shape::Tent, 8},
                        {FilterMode::Tent, 0.01_fx, Shape::Box, 16},
                        {FilterMode::Cubic16, 4.5_fx, Shape::MitchellNetravali, 4},
                        {FilterMode::Cubic16, 4_fx, Shape::KeysCubic, 4},
                        {FilterMode::Cubic16, 0.7_fx, Shape::KeysCubic, 6},
                        {FilterMode::Cubic16, 0.46_fx, Shape::KeysCubic, 8},
                        {FilterMode::Cubic24, 0.01_fx, Shape::Box, 24},
                        {FilterMode::Lanczos3, 1_fx, Shape::Lanczos3, 6},
                        {FilterMode::Lanczos3, 0.8_fx, Shape::Lanczos4, 10},
                        {FilterMode::Lanczos4, 1_fx, Shape::Lanczos4, 8}};
  for (const Case& c : cases) {
    const FilterSamplingData data = KernelSetup({.mode = c.mode, .scale = c.scale});
    EXPECT_EQ(data.kernel.shape, c.shape) << &c - cases;
    EXPECT_EQ(data.TapCount(), c.taps) << &c - cases;
  }
  const auto keys_parameter = [](CubicStyle style, Fixed16_16 scale) {
    return KernelSetup({FilterMode::Cubic16, style, scale}).kernel.keys_parameter.ToDouble();
  };
  EXPECT_NEAR(keys_parameter(CubicStyle::Normal, 1_fx), -0.8, 1e-3);
  EXPECT_NEAR(keys_parameter(CubicStyle::Sharp, 1_fx), -1.4, 1e-3);
  // Scale moves the parameter as well as style does: Normal goes from -0.8 at full size to -1.1 at
  // half.
  EXPECT_NEAR(keys_parameter(CubicStyle::Normal, 0.5_fx), -1.1, 1e-3);
}

TEST(FilterKernels, HaveTheirPublishedValues) {
  constexpr double kPiSquared = std::numbers::pi * std::numbers::pi;
  struct Case {
    FilterKernel kernel;
    double at_0, at_half, at_one_and_a_half;
  };
  // The 1.003 is a factor on the whole Lanczos3 kernel, so it stands in all three of its values.
  const Case cases[] = {{{Shape::Tent}, 1, 0.5, 0},
                        {{Shape::KeysCubic, -0.5_fx}, 1, 9 / 16.0, -1 / 16.0},
                        {{Shape::BSpline}, 2 / 3.0, 23 / 48.0, 1 / 48.0},
                        {{Shape::MitchellNetravali}, 8 / 9.0, 77 / 144.0, -5 / 144.0},
                        {{Shape::Lanczos3}, 1.003, 1.003 * 6 / kPiSquared, 1.003 * -4 / (3 * kPiSquared)},
                        {{Shape::Lanczos4}, 1, 0.62038, -0.16642}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.kernel(0_fx).ToDouble(), c.at_0, 3e-4) << &c - cases;
    // The negative argument makes this a check of symmetry too.
    EXPECT_NEAR(c.kernel(-0.5_fx).ToDouble(), c.at_half, 3e-4) << &c - cases;
    EXPECT_NEAR(c.kernel(1.5_fx).ToDouble(), c.at_one_and_a_half, 3e-4) << &c - cases;
  }
}

}  // namespace
}  // namespace qv::im
