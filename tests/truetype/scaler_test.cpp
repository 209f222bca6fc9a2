/*
 * Pins the TrueType scaler's integer arithmetic to known results. The helpers are checked against
 * literals picked for ties, overflow and division by zero, the axis scaler against the same sum in
 * doubles, and the classifier against a table of matrices.
 */
#include "truetype/scaler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::truetype {
namespace {

TEST(TTArithmetic, RoundsAndSaturatesEachFormatItsOwnWay) {
  EXPECT_EQ(TTMulDiv(3, 1, 2), 2);
  EXPECT_EQ(TTMulDiv(-3, 1, 2), -2);
  EXPECT_EQ(TTMulDiv(INT32_MAX, 2, 1), INT32_MAX);
  EXPECT_EQ(TTMulDiv(-INT32_MAX, 2, 1), INT32_MIN);
  EXPECT_EQ(TTDiv64(-5, 0), INT32_MIN);
  EXPECT_EQ(TTMul2Dot14(64, 0x2000), 32);
  EXPECT_EQ(TTMul2Dot14(-1, 0x2000), 0);
  EXPECT_EQ(TTMul26Dot6(-1, 32), 0);
  // This tie, -23170.5, goes away from zero, while the -0.5 above becomes 0. Rounding halves up
  // throughout would give -23170 here.
  EXPECT_EQ(TTMul26Dot6(-46341, 32), -23171);
  EXPECT_EQ(TTSqrt(0x10000000), 0x20000000u);
  EXPECT_EQ(TTSqrt(0x20000000), 759250125u);
  EXPECT_EQ(NormaliseVector({3, -4}), (TTVector{9830, -13107}));
  // The two squares add up to 2^63, one more than a signed 64-bit sum can hold.
  EXPECT_EQ(NormaliseVector({INT32_MIN, INT32_MIN}), (TTVector{-11585, -11585}));
}

TEST(TTAxisScaler, EveryMethodAgreesWithRealArithmetic) {
  const std::pair<Fixed16_16, uint16_t> sizes[] = {{48_fx, 2048}, {48_fx, 1000},    {47.3_fx, 2048},
                                                   {400_fx, 16},  {700.1_fx, 1000}, {0_fx, 1000}};
  for (const auto& [size, em] : sizes) {
    const TTAxisScaler scaler(size, em);
    for (const int32_t units : {0, 1, -1, 333, -1024, 2047}) {
      const double exact = units * size.ToDouble() / em * 64;
      EXPECT_NEAR(scaler.Scale(units), exact, 1.1) << em << ' ' << units;
      EXPECT_NEAR(scaler.Scale26Dot6(units * 64), exact, 3) << em << ' ' << units;
    }
  }
  EXPECT_EQ(TTAxisScaler(48_fx, 1000).Scale(-1), -3);
  // 3072 is 48 pixels in 26.6, one whole em, so 2048 units come back, in 26.6 as well.
  EXPECT_EQ(TTAxisScaler(48_fx, 2048).Unscale(3072), 2048 * 64);
}

TEST(ClassifyTransform, TellsRotationFromStretch) {
  // A mirror image and a quarter turn count as neither. A shear counts as stretched although its
  // diagonal entries are equal.
  const struct {
    Matrix matrix;
    bool rotated, stretched;
  } cases[] = {{{48_fx, 0_fx, 0_fx, -48_fx}, false, false},
               {{48_fx, 0_fx, 0_fx, 24_fx}, false, true},
               {{34_fx, 34_fx, -34_fx, 34_fx}, true, false},
               {{0_fx, 400_fx, -400_fx, 0_fx}, false, false},
               {{48_fx, 0_fx, 12_fx, 48_fx}, false, true}};
  for (const auto& [matrix, rotated, stretched] : cases) {
    EXPECT_EQ(ClassifyTransform(matrix).rotated, rotated);
    EXPECT_EQ(ClassifyTransform(matrix).stretched, stretched);
  }
}

}  // namespace
}  // namespace qv::truetype
