/*
 * Tests 16.16 fixed-point arithmetic and the matrices, lines and rectangles built on it, then the
 * wide numbers and matrices for values beyond its range. Exact cases pin down rounding and
 * saturation at the edges, while comparisons with double precision bound the error elsewhere. In
 * 16.16 the number 1 is the raw value 65536, and results out of range stop at plus or minus
 * 0x7FFFFFFF.
 */
#include "runtime/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/wide_matrix.h"
#include "support/test_context.h"

namespace qv {
namespace {

// Taking 64 bits lets a case write 0x80000001 as it stands; the cast makes it the negative number
// with those bits.
constexpr Fixed16_16 Raw(int64_t raw) { return Fixed16_16::FromRaw(static_cast<int32_t>(raw)); }

TEST(Fixed, RoundsAndSaturatesAtTheEdges) {
  bool overflowed = false;
  // The operators and the functions round differently. The product of raw -1 and 1 goes down to
  // -1, while FixedMulFlag gives 0, and -1 / 3 drops its fraction to -21845. Division by zero
  // gives the maximum even for a negative dividend, but 0 / 0 is 0. In FixedFromDoubleProduct the
  // factor 0.01 is cut to raw 655 first, so a hundred times that is 65500 and not 65536.
  const std::pair<Fixed16_16, Fixed16_16> cases[] = {
      {Raw(0x7FFFFFFF) * 2_fx, Raw(0x7FFFFFFF)},
      {Raw(0x80000001) * 2_fx, Raw(0x80000001)},
      {Raw(-1) * Raw(1), Raw(-1)},
      {FixedMulFlag(Raw(-1), Raw(1), overflowed), 0_fx},
      {Raw(0x7FFF) / Raw(1), Raw(0x7FFF0000)},
      {Raw(-0x8000) / Raw(1), Raw(0x80000001)},
      {-1_fx / 3_fx, Raw(-21845)},
      {-1_fx / 0_fx, Raw(0x7FFFFFFF)},
      {0_fx / 0_fx, 0_fx},
      {Raw(0x80000000) / -1_fx, Raw(0x7FFFFFFF)},
      {FixedAddSat(-30000_fx, -30000_fx), Raw(0x80000001)},
      {FixedMulFloat(3_fx, 0.25f), 0.75_fx},
      {FixedFromDoubleProduct(0.01, 100_fx), Raw(65500)},
      {FixedSqrt(4_fx), 2_fx},
      {FixedSqrt(0_fx), Raw(0xFF)},
      {FixedSqrt(Raw(4)), Raw(0x23F)},
      {FixedHypot(3_fx, -4_fx), 5_fx},
      {FixedHypot(0_fx, 0_fx), Raw(0xFF)},
      {FixedHypot(Raw(0x80000000), 30000_fx), Raw(0x7FFFFFFF)},
      {FixedPow(2_fx, 2_fx), 4_fx},
      {FixedPow(0.5_fx, 2_fx), 0.25_fx},
      {FixedPow(0.5_fx, 17_fx), 0_fx},
      {FixedPow(-2_fx, -1.5_fx), 0.25_fx},
      {FixedPow(0_fx, 0_fx), 0_fx},
      {FixedDot2(Raw(0x80000000), 0_fx, 0_fx, Raw(1)), 0_fx},
  };
  for (const auto& c : cases) EXPECT_EQ(c.first, c.second) << "case " << &c - cases;
  EXPECT_FALSE(overflowed);
  // The product -40000 lies below the range, so it saturates and sets the flag, which the cases
  // above left alone.
  EXPECT_EQ(FixedMulFlag(200_fx, -200_fx, overflowed), Fixed16_16::Min());
  EXPECT_TRUE(overflowed);
}

TEST(Fixed, FunctionsFollowTheRealOnes) {
  for (double x = 0.05; x < 30000; x *= 1.37) {
    const Fixed16_16 fixed = Fixed16_16::FromDouble(x);
    // Takes the value as 16.16 holds it, so that rounding the input does not count as an error of
    // the function.
    const double exact = fixed.ToDouble();
    EXPECT_NEAR(FixedSqrt(fixed).ToDouble(), std::sqrt(exact), 2e-4);
    EXPECT_NEAR(FixedHypot(fixed, 0.25_fx).ToDouble(), std::hypot(exact, 0.25), 1e-4 * (1 + x));
    EXPECT_NEAR(FixedPow(fixed, 0.4375_fx).ToDouble(), std::pow(exact, 0.4375), 2e-4 * (1 + x));
  }
}

TEST(Matrix, TheInverseUndoesTheMap) {
  test::TestContext ctx;
  EXPECT_EQ(MatrixInverse(ctx, {2_fx, 0_fx, 0_fx, 2_fx, 10_fx, 20_fx}),
            (Matrix{0.5_fx, 0_fx, 0_fx, 0.5_fx, -5_fx, -10_fx}));
  // The first determinant is -90,000, far outside 16.16, and the second about 0.0001, only a few
  // raw units. Both would be lost or spoiled if computed in 16.16.
  const Matrix cases[] = {{400_fx, 300_fx, 300_fx, 0_fx},
                          {0.01_fx, 0.002_fx, -0.002_fx, 0.01_fx, 3_fx, -2_fx},
                          {0_fx, -1.5_fx, 1.5_fx, 0_fx, 612_fx, 792_fx}};
  for (const Matrix& m : cases) {
    const FixedPoint back = TransformPoint(TransformPoint({2_fx, -3_fx}, m), MatrixInverse(ctx, m));
    EXPECT_NEAR(back.x.ToDouble(), 2, 0.03);
    EXPECT_NEAR(back.y.ToDouble(), -3, 0.03);
  }
  // Besides true zeros, a scale of one raw unit counts as singular: its inverse would be 65536,
  // which 16.16 cannot hold.
  for (const Matrix& singular : {Matrix::Scale(0_fx, 0_fx),
                                 Matrix::Scale(Raw(1), 1_fx),
                                 {1_fx, 2_fx, 2_fx, 4_fx},
                                 Matrix::Scale(Raw(0x80000000), 0_fx)}) {
    EXPECT_EQ(Try(ctx, [&] { MatrixInverse(ctx, singular); }), RuntimeCode::Malformed);
  }
}

TEST(Matrix, ConcatenationAppliesTheFirstFirst) {
  const Matrix turn = {0_fx, 1_fx, -1_fx, 0_fx};
  // The point moves to (3, 0) and is then turned to (0, 3). In the other order it would end at (2,
  // 1).
  EXPECT_EQ(TransformPoint({1_fx, 0_fx}, MatrixConcat(Matrix::Translation(2_fx, 0_fx), turn)),
            (FixedPoint{0_fx, 3_fx}));
}

TEST(Geometry, LinesMeetAnywhereAndSegmentsOnlyBetweenTheirEnds) {
  // The fixed line runs level at y = 100. Cross products of such coordinates, as 9000 times 100,
  // exceed 16.16 by far.
  const auto meet = [](FixedPoint from, FixedPoint to, LineExtent extent) {
    return LineIntersect({9000_fx, 100_fx}, {9400_fx, 100_fx}, from, to, extent);
  };
  const FixedPoint crossing = {9100_fx, 100_fx};
  EXPECT_EQ(meet({9050_fx, 0_fx}, {9150_fx, 200_fx}, LineExtent::Segment), crossing);
  // This piece ends at y = 50. Extended, it meets the level line at x = 9100; as a segment it does
  // not reach it.
  EXPECT_EQ(meet({9050_fx, 0_fx}, {9075_fx, 50_fx}, LineExtent::Infinite), crossing);
  EXPECT_EQ(meet({9050_fx, 0_fx}, {9075_fx, 50_fx}, LineExtent::Segment), std::nullopt);
  EXPECT_EQ(meet({9050_fx, 0_fx}, {9150_fx, 0_fx}, LineExtent::Infinite), std::nullopt);
}

TEST(Rect, NeverWrapsOrInverts) {
  // The right edge would be 32867 and stops at the maximum, where wrapping would put it left of
  // the other edge.
  EXPECT_EQ(TransformRectBounds({-32767_fx, 0_fx, 32767_fx, 1_fx}, Matrix::Translation(100_fx, 0_fx)),
            (FixedRect{-32667_fx, 0_fx, Fixed16_16::Max(), 1_fx}));
  EXPECT_EQ(IntRectToFixed({0, 0, 40000, 1}).x1, Fixed16_16::Max());
  // Edges round outwards, -1.5 to -2 and 2.5 to 3, but the maximum stays at 0x7FFF instead of
  // going up to 0x8000.
  EXPECT_EQ(FixedRectToIntRect({-1.5_fx, 0_fx, 2.5_fx, Fixed16_16::Max()}), (IntRect{-2, 0, 3, 0x7FFF}));
  // Rectangles that do not meet give an empty one at the second's corner, not one with its edges
  // swapped.
  EXPECT_EQ(IntersectRect(IntRect{0, 0, 10, 10}, {20, 20, 30, 30}), (IntRect{20, 20, 20, 20}));
  // The first has no width, so it counts as empty and adds nothing to the union despite its
  // height.
  EXPECT_EQ(RectUnion(IntRect{90, 90, 90, 99}, {1, 2, 3, 4}), (IntRect{1, 2, 3, 4}));
  EXPECT_EQ(OffsetRectSaturating(kUnboundedRect, -1, 0).x0, INT32_MIN);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(WideFixed, AgreesWithFixedWhereThatFitsAndKeepsItsValueBeyond) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int32_t> raw(-0x7FFFFFFF, 0x7FFFFFFF);
  for (int i = 0; i < 10'000; ++i) {
    // The shifts vary the magnitude, and their periods of 16 and 15 pair up differently over 240
    // rounds, so products both inside and outside the 16.16 range come up.
    const Fixed16_16 a = Fixed16_16::FromRaw(raw(random) >> (i % 16));
    const Fixed16_16 b = Fixed16_16::FromRaw(raw(random) >> (i % 15));
    const WideFixed product = WideFixed::From(a) * WideFixed::From(b);
    if (product.FitsFixed()) {
      EXPECT_EQ(product.Narrow(), a * b) << a.raw << " " << b.raw;
    }
    const double exact = a.ToDouble() * b.ToDouble();
    // Allows for the rounding of a double and for one raw unit of the result.
    EXPECT_NEAR(product.ToDouble(), exact, std::abs(exact) * 1e-12 + 1.0 / 65536);
  }
  // About -52017.711, which 16.16 cannot hold; the wide number still multiplies it exactly.
  const WideFixed far = WideFixed::FromInt(-52'017) - WideFixed::From(0.711_fx);
  EXPECT_EQ(far * WideFixed::FromInt(3), far + far + far);
  // Narrowing saturates at the negation of the largest 16.16 number, as 16.16 itself does.
  EXPECT_EQ(far.Narrow(), Fixed16_16::Min());
  EXPECT_EQ(WideFixed::FromInt(-32'768).Narrow(), Fixed16_16::Min());
  // Shifting this integer up by 16 bits would overflow, so the raw value saturates.
  EXPECT_EQ(WideFixed::FromInt(INT64_MAX).raw, INT64_MAX);
}

TEST(WideMatrix, ComposesAsMatrixDoesAndTakesAFarPageBack) {
  const Matrix first = {0.5_fx, 0.25_fx, -1.5_fx, 2_fx, 3.75_fx, -7_fx};
  const Matrix second = {2_fx, 0_fx, 0.125_fx, -1_fx, 100_fx, 200_fx};
  EXPECT_EQ(WideMatrixConcat(WideMatrix::From(first), WideMatrix::From(second)).Narrow(),
            MatrixConcat(first, second));

  // A browser's page, 52,017 units up, on a device that turns y over: the matrix leaves 16.16, the points
  // that it maps do not.
  const WideMatrix page = {WideFixed::From(2.0833335_fx),
                           {},
                           {},
                           WideFixed::From(2.0833335_fx),
                           WideFixed::From(115.625_fx),
                           WideFixed::FromInt(-52'017) - WideFixed::From(0.711_fx)};
  // Turning y over makes the vertical offset 792 + 52017.711, or about 52809.7, which no longer
  // fits 16.16.
  const WideMatrix ctm = WideMatrixConcat(page, WideMatrix::From({1_fx, 0_fx, 0_fx, -1_fx, 0_fx, 792_fx}));
  EXPECT_FALSE(ctm.FitsFixed());
  // The large parts cancel: 25,000 scaled is about 52083.3, less 52017.7 leaves 65.6, and turned
  // over that is about 726.4, an ordinary place on the page.
  const WidePoint device = WideTransformPoint({WideFixed::FromInt(100), WideFixed::FromInt(25'000)}, ctm);
  const double scale = (2.0833335_fx).ToDouble();
  EXPECT_NEAR(device.x.ToDouble(), 115.625 + scale * 100, 1e-4);
  EXPECT_NEAR(device.y.ToDouble(), 792 - (scale * 25'000 - 52'017.711), 1e-4);
}

}  // namespace
}  // namespace qv
