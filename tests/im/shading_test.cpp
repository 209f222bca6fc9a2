/*
 * Paints shadings on a small canvas and compares the pixels with positions computed in doubles.
 * The function puts its parameter into red and the converter passes colours through, so the red of
 * a pixel tells which parameter it got. Vary sets the shared shade for a round; ExpectPicture then
 * paints it through a given factory and asks an oracle about each pixel. The remaining tests cover
 * a bounding box, degenerate shadings and extreme numbers.
 */
#include "im/shading.h"

#include <random>

#include "canvas.h"

namespace qv::im {
namespace {

constexpr IntRect kPage{-10, -10, 54, 40};
constexpr DeviceColor kBackground{0, 255, 0};

/// Red is the parameter. It gives more components than the colour space has.
class RedRamp final : public SmoothShadeFunction {
 public:
  size_t OutputCount() const override { return 40; }
  void Evaluate(Fixed16_16* components, Fixed16_16 t) override {
    // Clearing all outputs first keeps green and blue at zero, which the checks rely on.
    std::fill_n(components, OutputCount(), 0_fx);
    components[0] = t;
  }
};

class SameColors final : public color::FixedConverter {
 public:
  SameColors() : ColorConverter(3, 3) {}
  // Takes the first three components and leaves the rest of the function's output unread.
  void ConvertColor(Fixed16_16* dst, const Fixed16_16* src) override { std::copy_n(src, 3, dst); }
};

/// The position, from 0 to 1, whose colour a point has; none where the shading is not defined.
using Oracle = std::function<std::optional<double>(Vector2)>;

class ShadingTest : public PixelTest {
 protected:
  Fixed16_16 Random(double low, double high) {
    return RoundToFixed(std::uniform_real_distribution(low, high)(random));
  }
  FixedPoint RandomPoint() { return {Random(0, 30), Random(0, 30)}; }

  // The low four bits of the round choose the options: round 13 extends the start, has a
  // background and runs from 0.9 down to 0.2. The determinant is at least about 0.49 - 0.16 =
  // 0.33, so the oracle can invert the matrix.
  void Vary(int round) {
    shade.matrix = {Random(0.7, 1.5), Random(-0.4, 0.4), Random(-0.4, 0.4),
                    Random(0.7, 1.5), Random(-5, 5),     Random(-5, 5)};
    // Replaced only after the draws, so the random sequence is the same for every round number.
    if (round % 5 == 0) shade.matrix = {};
    shade.extend_start = round & 1;
    shade.extend_end = round & 2;
    shade.background = round & 4 ? background : std::span<const Fixed16_16>();
    shade.t0 = round & 8 ? 0.9_fx : 0_fx;
    shade.t1 = round & 8 ? 0.2_fx : 1_fx;
  }

  bool IsDefined(double s) const { return (s >= 0 || shade.extend_start) && (s <= 1 || shade.extend_end); }

  template <typename Factory, typename Geometry>
  void ExpectPicture(Factory make, const Geometry& geometry, const Oracle& oracle) {
    Canvas page(ctx, kPage);
    PlaneWalkerGroup mark(ctx, heap);
    page.Flood(mark, make(mark, kPage, shade, geometry));
    ForEachPixel(kPage, [&](int32_t x, int32_t y) {
      const DeviceColor color = page.ColorAt(x, y);
      // The oracle works in the shading's own space, so the pixel centre is mapped back through
      // the matrix.
      if (const std::optional<double> s = oracle(InverseMapping(shade.matrix).MapPixelCentre(x, y))) {
        // Positions beyond an extended end take the colour of that end. From 0.9 to 0.2, the
        // position 0.5 gives 0.55 and a red of about 140.
        const double t = std::lerp(shade.t0.ToDouble(), shade.t1.ToDouble(), std::clamp(*s, 0.0, 1.0));
        // The white page and the background both have full green, so zero proves that the shading
        // was painted.
        ASSERT_EQ(color.green, 0) << x << ", " << y;
        ASSERT_NEAR(color.red, 255 * t, 2) << x << ", " << y;
      } else {
        ASSERT_EQ(color, shade.background.empty() ? kWhite : kBackground) << x << ", " << y;
      }
    });
  }

  // Each test gets a new fixture and so starts from the same seed.
  std::mt19937 random{1};
  const Fixed16_16 background[3] = {0_fx, 1_fx, 0_fx};
  RedRamp function;
  SameColors converter;
  SmoothShade shade{.converter = &converter, .function = &function};
  const Oracle nowhere = [](Vector2) { return std::nullopt; };
};

TEST_F(ShadingTest, AxialFollowsTheProjectionOntoItsAxis) {
  for (int round = 0; round < 48; ++round) {
    Vary(round);
    AxialShadingParams axis{RandomPoint(), RandomPoint()};
    // An upright axis, which still has a length as long as the y values differ.
    if (round % 10 == 0) axis.end.x = axis.start.x;
    ExpectPicture(MakeAxialShadingPainter, axis, [&](Vector2 p) {
      const Vector2 d = Vector2::From(axis.end - axis.start);
      // On an axis from (0, 0) to (10, 0), the point (5, 7) gives 50 / 100 = 0.5.
      const double s = DotProduct(p - Vector2::From(axis.start), d) / DotProduct(d, d);
      return IsDefined(s) ? std::optional(s) : std::nullopt;
    });
  }
}

TEST_F(ShadingTest, RadialTakesTheLastCircleThroughEachPoint) {
  for (int round = 0; round < 320; ++round) {
    Vary(round);
    RadialShadingParams circles{RandomPoint(), Random(0, 25), RandomPoint(), Random(0, 25)};
    if (round % 7 == 0) circles.start_radius = 0_fx;
    if (round % 9 == 0) circles.start_centre = circles.end_centre;
    // Concentric rounds are left out, because two equal circles would make the divisor a zero.
    if (round % 11 == 1 && round % 9 != 0) circles.end_radius = circles.start_radius;
    SCOPED_TRACE(round);
    ExpectPicture(MakeRadialShadingPainter, circles, [&](Vector2 point) -> std::optional<double> {
      const Vector2 p = point - Vector2::From(circles.start_centre);
      const Vector2 d = Vector2::From(circles.end_centre - circles.start_centre);
      const double r = circles.start_radius.ToDouble(), dr = circles.end_radius.ToDouble() - r;
      // The circle at s passes through p where |p - s d| = r + s dr. Squared, this is a s^2 - 2 b
      // s + c = 0.
      const double a = DotProduct(d, d) - dr * dr, b = DotProduct(p, d) + r * dr,
                   c = DotProduct(p, p) - r * r;
      // Without a real root, no circle passes through the point.
      if (b * b < a * c) return std::nullopt;
      // Dividing by the absolute value keeps the larger root first even when a is negative, as it
      // is when one circle contains the other.
      const double half_distance = std::sqrt(b * b - a * c) / std::abs(a);
      for (const double s : {b / a + half_distance, b / a - half_distance}) {
        // The larger position is tried first because its circle is painted last. A root with a
        // negative radius belongs to no circle.
        if (IsDefined(s) && r + s * dr >= 0) return s;
      }
      return std::nullopt;
    });
  }
}

TEST_F(ShadingTest, CirclesThatTouchFromInsideStillShade) {
  // The circle at s has its centre at (16 s, 0) and passes through the origin.
  ExpectPicture(MakeRadialShadingPainter, RadialShadingParams{{}, 0_fx, {16_fx, 0_fx}, 16_fx}, [](Vector2 p) {
    // The centre distance equals the difference of the radii, so the squared term vanishes and one
    // root is left. The point (8, 0) gives 64 / 256 = 0.25, the circle of radius 4 around (4, 0).
    // Pixel centres lie at halves, so p.x is not zero.
    const double s = DotProduct(p, p) / (32 * p.x);
    return s >= 0 && s <= 1 ? std::optional(s) : std::nullopt;
  });
}

TEST_F(ShadingTest, ABoxLimitsItWithSoftEdges) {
  shade.bbox = {2.5_fx, 0_fx, 20_fx, 10_fx};
  shade.extend_start = true;
  Canvas page(ctx, kPage);
  // The axis starts to the right of the page, so every pixel depends on the extended start and has
  // one colour.
  page.Flood(walkers, MakeAxialShadingPainter(walkers, kPage, shade, {{100_fx, 0_fx}, {200_fx, 0_fx}}));
  ForEachPixel(kPage, [&](int32_t x, int32_t y) {
    const bool inside = IntRect{2, 0, 20, 10}.Contains(IntPoint{x, y});
    // Blue is 255 in the page and 0 in the shading. The box starts at 2.5, so column 2 is half
    // covered.
    ASSERT_NEAR(page.ColorAt(x, y).blue, !inside ? 255 : x == 2 ? 128 : 0, 1) << x << ", " << y;
  });
}

TEST_F(ShadingTest, ADegenerateShadingPaintsNothing) {
  shade.extend_start = shade.extend_end = true;
  // With both ends extended, only the missing length of the axis can keep the page white.
  ExpectPicture(MakeAxialShadingPainter, AxialShadingParams{{5_fx, 5_fx}, {5_fx, 5_fx}}, nowhere);
  // The determinant is 1 * 4 - 2 * 2 = 0, so the matrix has no inverse.
  shade.matrix = RealMatrix(1, 2, 2, 4);
  ExpectPicture(MakeRadialShadingPainter, RadialShadingParams{{}, 1_fx, {}, 9_fx}, nowhere);
}

TEST_F(ShadingTest, SurvivesExtremeNumbers) {
  const Fixed16_16 values[] = {Fixed16_16::FromRaw(INT32_MIN), Fixed16_16::Max(), 0_fx,
                               Fixed16_16::FromRaw(1),         0.01_fx,           1_fx};
  const auto any = [&] { return values[random() % std::size(values)]; };
  for (int round = 0; round < 300; ++round) {
    TransientHeap::Frame frame(heap);
    shade.matrix = {any(), any(), any(), any(), any(), any()};
    shade.t0 = any();
    shade.t1 = any();
    Canvas page(ctx, {0, 0, 20, 4});
    PlaneWalkerGroup axial(ctx, heap), radial(ctx, heap);
    page.Flood(axial, MakeAxialShadingPainter(axial, kPage, shade, {{any(), any()}, {any(), any()}}));
    page.Flood(radial, MakeRadialShadingPainter(radial, kPage, shade,
                                                {{any(), any()}, any(), {any(), any()}, any()}));
    const DeviceColor color = page.ColorAt(10, 2);
    // The parameters may saturate, so red is left open. A pixel must be either untouched or
    // painted by the shading.
    ASSERT_TRUE(color == kWhite || color.green == 0);
  }
}

}  // namespace
}  // namespace qv::im
