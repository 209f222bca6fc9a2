/*
 * Checks affine color matrices on small cases that can be worked out by hand, in 16.16 fixed
 * point. An operation whose result does not exist, does not fit or lies outside its tolerance
 * gives an empty value, so the refusals are tested beside the results.
 */
#include "color/color_matrix.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace qv::color {
namespace {

ColorMatrix Affine(Fixed16_16 scale, Fixed16_16 offset) {
  return {ColorMatrix::Scaling(scale).rows, {offset, offset, offset}};
}

TEST(ColorMatrix, InverseUndoesTheOffsetToo) {
  // From y = 2x + 1 follows x = 0.5y - 0.5, so the offset is scaled as well as negated.
  EXPECT_EQ(Affine(2_fx, 1_fx).Inverse(), Affine(0.5_fx, -0.5_fx));
}

TEST(ColorMatrix, HasNoInverseWhenSingularOrNearlySo) {
  EXPECT_FALSE((ColorMatrix{{{{1_fx, 2_fx, 3_fx}, {1_fx, 2_fx, 3_fx}, {0_fx, 1_fx, 5_fx}}}}).Inverse());
  // The raw value 1 is 1/65536, whose reciprocal 65536 is beyond the 16.16 range.
  EXPECT_FALSE(ColorMatrix::Diagonal({1_fx, 1_fx, Fixed16_16::FromRaw(1)}).Inverse());
  EXPECT_TRUE(ColorMatrix::Diagonal({1_fx, 1_fx, -0.5_fx}).Inverse());
}

TEST(ColorMatrix, ProductAppliesItsSecondArgumentFirstAndReportsOverflow) {
  // 2(x + 0.25) + 1 = 2x + 1.5; the other order would give 2x + 1.25.
  EXPECT_EQ(Product(Affine(2_fx, 1_fx), Affine(1_fx, 0.25_fx)), Affine(2_fx, 1.5_fx));
  EXPECT_FALSE(Product(Affine(300_fx, 0_fx), Affine(300_fx, 0_fx)));
  // Here the scales fit and the sum of the offsets, 40000, does not.
  EXPECT_FALSE(Product(Affine(1_fx, 20000_fx), Affine(1_fx, 20000_fx)));
}

TEST(ColorMatrix, SnapsOnlyWithinTheTolerance) {
  const Tristimulus white = {1_fx, 1_fx, 1_fx};
  const auto snapped = ColorMatrix::Diagonal({1.01_fx, 0.99_fx, 1.015_fx}).Snap(white, 0.02_fx);
  ASSERT_TRUE(snapped);
  for (const Fixed16_16 value : snapped->Apply(white)) EXPECT_NEAR(value.ToDouble(), 1.0, 1e-4);
  EXPECT_FALSE(ColorMatrix::Diagonal({1.01_fx, 0.97_fx, 1_fx}).Snap(white, 0.02_fx));
}

TEST(ColorMatrix, BradfordMatchesThePublishedMatrixForD65) {
  constexpr double kPublished[3][3] = {
      {1.0478, 0.0229, -0.0501}, {0.0295, 0.9905, -0.0170}, {-0.0092, 0.0150, 0.7521}};
  const Tristimulus d50 = {0.96422_fx, 1_fx, 0.82521_fx};
  const auto adaptation = BradfordAdaptToD50({0.95047_fx, 1_fx, 1.08883_fx}, d50);
  ASSERT_TRUE(adaptation);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_NEAR(adaptation->rows[i / 3][i % 3].ToDouble(), kPublished[i / 3][i % 3], 3e-4);
  EXPECT_FALSE(BradfordAdaptToD50({1_fx, 0.1_fx, 0_fx}, d50));
}

}  // namespace
}  // namespace qv::color
