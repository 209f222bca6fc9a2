/*
 * Runs single conversion steps, without any profile around them. Each test appends curves,
 * matrices or tables to a StepChain and evaluates it in place on one set of channel values.
 * Expected numbers come from the formulas worked out by hand, forwards and inverted. Curves that
 * cannot be evaluated in the wanted direction have to throw while the step is made or run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "color/curve_steps.h"
#include "color/table_steps.h"
#include "support/test_context.h"

namespace qv::color::color_detail {
namespace {

using Kind = ICCTagTRC::Kind;

class Steps : public testing::Test {
 protected:
  TableRef Table(const std::vector<Fixed16_16>& entries) {
    TableRef table = New<ICCTableData>(ctx_, entries.size());
    std::ranges::copy(entries, table->Values().begin());
    return table;
  }

  // Puts x on channel 2 and reads the result there; the chain is built anew for each call.
  double Apply(const ICCTagTRC& curve, CurveSense sense, double x) {
    StepChain chain(ctx_);
    MakeCurveStep(chain, sense, curve, 2);
    ChannelValues values = {0_fx, 0_fx, Fixed16_16::FromDouble(x)};
    Evaluate(chain.Steps(), values);
    return values[2].ToDouble();
  }

  test::TestContext ctx_;
};

TEST_F(Steps, ParametricCurvesFollowTheirFormulasAndInvert) {
  constexpr CurveParameters kSRGB = {2.4_fx, 0.94787_fx, 0.05213_fx, 0.0774_fx, 0.04045_fx};
  // Parameters stand in the order g, a, b, c, d, e, f. At x = 0.5 the power part gives (0.25 +
  // 0.25)^2 + 0.125 = 0.375; at 0.125, below d, the line gives 0.0625 + 0.140625 = 0.203125. Both
  // parts meet at d in 0.265625, so the curve has an inverse.
  constexpr CurveParameters kRaised = {2_fx, 0.5_fx, 0.25_fx, 0.5_fx, 0.25_fx, 0.125_fx, 0.140625_fx};
  const struct {
    Kind kind;
    CurveParameters parameters;
    double x, y;
  } cases[] = {
      {Kind::Gamma, {2_fx}, 0.5, 0.25},
      {Kind::Parametric1, {2_fx, 2_fx, -1_fx}, 0.75, 0.25},
      {Kind::Parametric2, {2_fx, 1_fx, -0.25_fx, 0.125_fx}, 0.75, 0.375},
      {Kind::Parametric3, kSRGB, 0.5, 0.21404},
      {Kind::Parametric3, kSRGB, 0.03, 0.00232},
      {Kind::Parametric4, kRaised, 0.5, 0.375},
      {Kind::Parametric4, kRaised, 0.125, 0.203125},
  };
  for (const auto& [kind, parameters, x, y] : cases) {
    const ICCTagTRC curve(kind, parameters);
    EXPECT_NEAR(Apply(curve, CurveSense::AsStored, x), y, 3e-4);
    EXPECT_NEAR(Apply(curve, CurveSense::Inverted, y), x, 5e-4);
  }
  // Below -b/a = 0.25 this kind is constant at c. Such an x cannot be recovered from its result,
  // so it is not among the cases that are inverted.
  EXPECT_EQ(Apply(ICCTagTRC(Kind::Parametric2, {2_fx, 1_fx, -0.25_fx, 0.125_fx}), CurveSense::AsStored, 0.1),
            0.125);
}

TEST_F(Steps, ANegativeBaseHasNoPower) {
  EXPECT_EQ(Apply(ICCTagTRC(Kind::Gamma, {0.5_fx}), CurveSense::AsStored, -0.01), 0);
  // The base is 0.5 - 1.5 = -1. An even power of it would be 1, but a negative base counts as 0
  // whatever the exponent.
  EXPECT_EQ(Apply(ICCTagTRC(Kind::Parametric3, {32766_fx, 1_fx, -1.5_fx}), CurveSense::AsStored, 0.5), 0);
}

TEST_F(Steps, ImpossibleCurvesAreMalformed) {
  const auto error = [&](Kind kind, CurveParameters parameters, CurveSense sense) {
    return Try(ctx_, [&] { Apply(ICCTagTRC(kind, parameters), sense, 0.5); });
  };
  // Inverting needs the exponent 1/g, which a gamma of 0 does not have. In the next case a is 0,
  // which leaves the breakpoint -b/a undefined even forwards.
  EXPECT_EQ(error(Kind::Gamma, {0_fx}, CurveSense::Inverted), RuntimeCode::Malformed);
  EXPECT_EQ(error(Kind::Parametric1, {2_fx, 0_fx}, CurveSense::AsStored), RuntimeCode::Malformed);
  EXPECT_EQ(error(Kind::Parametric3, {2_fx, -1_fx}, CurveSense::Inverted), RuntimeCode::Malformed);
}

TEST_F(Steps, TablesInvertAsIfRising) {
  for (const TableRef& table : {Table({0_fx, 0.25_fx, 0.5_fx, 1_fx}), Table({1_fx, 0.5_fx, 0.25_fx, 0_fx})}) {
    // 1/3 lies a third of the way from 0.25 to 0.5, at position 4/3 of 3, which is 4/9. The
    // falling table is read backwards and gives the same; its true inverse would be 5/9.
    const double expected[] = {0, 4.0 / 9, 7.0 / 9, 1};
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(Apply(ICCTagTRC(table), CurveSense::Inverted, k / 3.0), expected[k], 1e-4);
  }
}

TEST_F(Steps, TheTwoInterpolationsDifferOnAProduct) {
  std::vector<Fixed16_16> product_of_inputs(16);
  product_of_inputs.back() = 1_fx;
  // With a 1 at the last corner alone, multilinear weights give the product 0.5 * 0.25 * 1 * 0.75
  // = 0.09375. In the simplex that corner weighs as much as the smallest input, 0.25.
  for (const auto& [interpolation, expected] :
       {std::pair(Interpolation::Multilinear, 0.09375_fx), std::pair(Interpolation::Simplex, 0.25_fx)}) {
    StepChain chain(ctx_);
    MakeMDTableStep(chain, Table(product_of_inputs), {4, 1, {2, 2, 2, 2}}, interpolation);
    ChannelValues values = {0.5_fx, 0.25_fx, 1_fx, 0.75_fx};
    Evaluate(chain.Steps(), values);
    EXPECT_EQ(values[0], expected);
  }
}

TEST_F(Steps, ChainDropsIdentitiesAndMergesMatricesUnlessTheyOverflow) {
  StepChain chain(ctx_);
  chain.AppendMatrix(ColorMatrix::Scaling(2_fx));
  MakeCurveStep(chain, CurveSense::AsStored, ICCTagTRC(Kind::Gamma, {1_fx}), 0);
  chain.AppendMatrix(ColorMatrix::Diagonal({100_fx, -1_fx, 1_fx}));
  // The curve with gamma 1 adds no step, so the two matrices are neighbours and become one.
  ASSERT_EQ(chain.Steps().size(), 1u);
  ChannelValues values = {1_fx, 1_fx, 1_fx, 1_fx};
  Evaluate(chain.Steps(), values);
  // The second channel comes to -2 and ends as 0, while 200 is not cut to 1. The fourth channel is
  // outside the matrix and passes through.
  EXPECT_EQ(values, (ChannelValues{200_fx, 0_fx, 2_fx, 1_fx}));
  // The merged scale would be 200 * 200 = 40000, beyond the fixed-point range, so this matrix
  // stays a step of its own.
  chain.AppendMatrix(ColorMatrix::Scaling(200_fx));
  EXPECT_EQ(chain.Steps().size(), 2u);
}

}  // namespace
}  // namespace qv::color::color_detail
