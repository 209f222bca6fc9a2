/*
 * Strokes paths and checks the painted result against exact areas, a brute-force distance, small
 * pictures of dashes, or another stroke that has to match. `Outline` turns a `Style` into the
 * stroker's parameters and collects the outline, and `Stroke` fills that outline to get a coverage
 * value for each pixel. The clip goes to both steps, so the culling tests can stroke the same path
 * with a small clip and a large one and compare the pixels they share. Random paths come from
 * fixed seeds, so a failing round can be run again. The last test needs no stroke and checks the
 * scale factors of a matrix.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "im/cubic.h"
#include "im/path_testing.h"
#include "im/raster_geometry.h"
#include "im/stroker/stroke_path.h"
#include "support/test_context.h"

namespace qv::im {
namespace {

using std::numbers::pi;

// The defaults describe a plain solid line, so a test names only what it changes. Lengths are
// doubles here and become 16.16 fixed point in `Outline`.
struct Style {
  double width = 10;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miter_limit = 10;
  std::vector<double> dashes = {};
  double phase = 0;
};

// Takes the nearest point of each segment in turn. The line needs at least two points, since with
// fewer the starting value of 1e9 comes back.
double DistanceToPolyline(Vector2 p, const std::vector<Vector2>& line) {
  double nearest = 1e9;
  for (size_t i = 1; i < line.size(); ++i) {
    const Vector2 along = line[i] - line[i - 1];
    // Clamping keeps the nearest point between the segment's ends. The tiny addend covers two
    // equal points, where the quotient becomes 0 instead of 0 / 0 and the distance is taken to the
    // first point.
    const double t =
        std::clamp(DotProduct(p - line[i - 1], along) / (DotProduct(along, along) + 1e-12), 0.0, 1.0);
    nearest = std::min(nearest, (line[i - 1] + t * along - p).Length());
  }
  return nearest;
}

class Stroker : public ::testing::Test {
 protected:
  // The stroker's outline is still in user space, so the matrix is given twice: to the stroker,
  // and again to the fill that maps the outline to pixels.
  Coverage Stroke(PathRange path, const Style& style, const Matrix& matrix = {},
                  IntRect clip = {0, 0, 120, 120}) {
    PathPoints outline(ctx_, 100);
    Outline(path, style, matrix, clip, outline);
    // Parts of an outline may overlap, as at the inner side of a corner or where a line doubles
    // back. The nonzero rule paints such places once, while even-odd could leave holes.
    return Fill(ctx_, outline.All(), clip, FillRule::NonZero, matrix);
  }

  void Outline(PathRange path, const Style& style, const Matrix& matrix, IntRect clip, PathPoints& outline) {
    StrokeParams params(ctx_);
    params.width = Fixed16_16::FromDouble(style.width);
    params.miter_limit = Fixed16_16::FromDouble(style.miter_limit);
    params.join = style.join;
    params.cap = style.cap;
    params.dash_phase = Fixed16_16::FromDouble(style.phase);
    for (double length : style.dashes) params.dashes.PushBack(Fixed16_16::FromDouble(length));
    stroker::StrokePath(ctx_, params, clip, matrix, path, outline);
  }

  TestPath Path() { return TestPath(ctx_); }

  test::TestContext ctx_;
};

TEST_F(Stroker, JoinsAndCapsHaveTheirClosedFormAreas) {
  const std::vector<Vector2> line = {{20, 30}, {68, 94}};  // 80 long.
  const std::vector<Vector2> corner = {{20, 20}, {80, 20}, {80, 80}};
  const std::vector<Vector2> square = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
  const std::vector<Vector2> dot = {{50, 50}, {50, 50}};
  const std::vector<Vector2> reversal = {{20, 50}, {80, 50}, {50, 50}};
  // A stroke 80 long and 10 wide covers 800; two square caps add 50 each, and two round ones make
  // a disc of radius 5. At the corner the legs share 25 inside and the miter adds 25 outside, so
  // the area stays 2 * 60 * 10 = 1200. A right angle has a miter ratio of 1.414, so a limit of
  // 1.42 keeps the point and 1.41 cuts off 12.5. The square of width 70 has no hole and is clipped
  // at 0, leaving 115 by 115. Zero width paints a quarter of a pixel.
  const struct {
    const std::vector<Vector2>& points;
    bool closed;
    Style style;
    double area;
  } cases[] = {
      {line, false, {}, 800},
      {line, false, {.cap = LineCap::Square}, 900},
      {line, false, {.cap = LineCap::Round}, 800 + 25 * pi},
      {corner, false, {}, 1200},
      {corner, false, {.cap = LineCap::Square}, 1300},
      {corner, false, {.miter_limit = 1.42}, 1200},
      {corner, false, {.miter_limit = 1.41}, 1200 - 12.5},
      {corner, false, {.join = LineJoin::Round}, 1200 - 25 + 25 * pi / 4},
      {square, true, {}, 2400},
      {square, true, {.join = LineJoin::Bevel}, 2400 - 4 * 12.5},
      {square, true, {.width = 70}, 115 * 115},
      {dot, false, {.cap = LineCap::Round}, 25 * pi},
      {dot, false, {.cap = LineCap::Square}, 0},
      {reversal, false, {}, 600},
      {reversal, false, {.join = LineJoin::Round}, 600 + 25 * pi / 2},
      {line, false, {.width = 0}, 80 * 0.25},
  };
  for (const auto& c : cases) {
    TestPath path = Path();
    path.Polyline(c.points);
    if (c.closed) path.Close();
    // Curved caps made of chords lie inside the true circle, so a little area is given back before
    // comparing.
    const double lost_to_chords = c.style.cap == LineCap::Round ? 2 : 0;
    EXPECT_NEAR(Stroke(path, c.style).Area() + lost_to_chords, c.area, 1.5) << "case " << &c - cases;
  }
}

TEST_F(Stroker, ARoundStrokeCoversWhatIsWithinHalfItsWidthOfTheCurve) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(8, 32);
  const auto point = [&] { return Vector2{coordinate(random), coordinate(random)}; };
  for (int round = 0; round < 150; ++round) {
    TestPath path = Path();
    std::vector<Vector2> center = {point()};
    path.Move(center[0]);
    for (int segment = 0; segment < 2; ++segment) {
      // Each curve starts where the last one ended, so the second also tests the join between
      // them.
      Cubic curve = {center.back(), point(), point(), point()};
      // With the first handle at the start point, the direction there has to come from the later
      // control points.
      if (round % 5 == 1) curve.p1 = curve.p0;
      // The derivative at t = 0.5 is proportional to p2 + p3 - p0 - p1, which this choice makes
      // zero, so the curve stops and turns back there.
      if (round % 5 == 2) curve.p3 = curve.p0 + curve.p1 - curve.p2;  // A cusp.
      // Both handles sit on the ends, which makes the curve a straight line whose derivative is
      // zero at either end.
      if (round % 5 == 3 && segment == 1) curve = {curve.p0, curve.p0, curve.p3, curve.p3};
      path.Curve(curve.p1, curve.p2, curve.p3);
      for (int i = 1; i <= 60; ++i) center.push_back(curve.At(i / 60.0));
    }
    // Radii run from 1.5 to 10.5 in steps of 1.5, so the widest strokes bend more sharply than
    // many of these curves allow on their inner side.
    const double radius = 1.5 + round % 7 * 1.5;
    const Coverage coverage = Stroke(
        path, {.width = 2 * radius, .cap = LineCap::Round, .join = LineJoin::Round}, {}, {0, 0, 40, 40});
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Half a pixel's diagonal and the tolerance decide nothing.
        const double outside = DistanceToPolyline({x + 0.5, y + 0.5}, center) - radius;
        // Half the diagonal is 0.71, which leaves about 0.34 of a pixel for the stroker's and the
        // polyline's own errors.
        if (std::abs(outside) < 1.05) continue;
        ASSERT_NEAR(coverage.At(x, y), outside < 0 ? 255 : 0, 8)
            << "round " << round << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(Stroker, ACircleIsFittedWithFewCurvesAndStrokedInUserSpace) {
  PathPoints outline(ctx_, 100);
  Outline(Path().Circle({0, 0}, 1000), {.width = 100}, {}, kUnboundedRect, outline);
  // Both edges of the ring count towards this limit, so the curves must be fitted with long
  // pieces, not with many short ones.
  EXPECT_LT(outline.size(), 70u);

  // The determinant is 2 * 1 - 0.5 * 0 = 2, so the ring's area of 2 * pi * 20 * 6 doubles. A pen
  // of constant width in device space would give another area.
  const Matrix squeeze = {2_fx, 0.5_fx, 0_fx, 1_fx, 60_fx, 60_fx};
  EXPECT_NEAR(Stroke(Path().Circle({0, 0}, 20), {.width = 6}, squeeze).Area(), 2 * (2 * pi * 20 * 6), 6);
}

TEST_F(Stroker, AThinLineUnderASqueezingMatrixIsAsThinAsOnePaintedInDeviceSpace) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(8, 72);
  // Stretched much more one way than the other: upright, sheared, and turned.
  const Matrix matrices[] = {{2_fx, 0_fx, 0_fx, 0.0625_fx, 0_fx, 0_fx},
                             {1_fx, 0_fx, 2_fx, 1_fx, -80_fx, 0_fx},
                             {0.1_fx, 0.1_fx, -1.5_fx, 1.5_fx, 60_fx, -30_fx}};
  for (const Matrix& m : matrices) {
    // Applies the inverse of `m`. Points are chosen in device space and taken back to user space,
    // so both strokes follow the same curve on the page. The determinants are 0.125, 1 and 0.3, so
    // the division is sound.
    const auto to_user = [&](Vector2 p) {
      const double det = m.a.ToDouble() * m.d.ToDouble() - m.b.ToDouble() * m.c.ToDouble();
      const Vector2 q = p - Vector2{m.e.ToDouble(), m.f.ToDouble()};
      return Vector2{(m.d.ToDouble() * q.x - m.c.ToDouble() * q.y) / det,
                     (m.a.ToDouble() * q.y - m.b.ToDouble() * q.x) / det};
    };
    for (int round = 0; round < 20; ++round) {
      TestPath user = Path();
      TestPath device = Path();
      Vector2 start = {coordinate(random), coordinate(random)};
      user.Move(to_user(start));
      device.Move(start);
      for (int i = 0; i < 3; ++i) {
        const Vector2 c1 = {coordinate(random), coordinate(random)};
        const Vector2 c2 = {coordinate(random), coordinate(random)};
        const Vector2 end = {coordinate(random), coordinate(random)};
        // An affine map of a cubic is the cubic of its mapped control points, so mapping these
        // three is enough.
        user.Curve(to_user(c1), to_user(c2), to_user(end));
        device.Curve(c1, c2, end);
      }
      // A line this thin is fitted roughly, so the two outlines differ by some per cent.
      const Style style = {.width = 0, .cap = LineCap::Round, .join = LineJoin::Round};
      const Coverage expected = Stroke(device, style, {}, {0, 0, 80, 80});
      const Coverage squeezed = Stroke(user, style, m, {0, 0, 80, 80});
      EXPECT_NEAR(squeezed.Area(), expected.Area(), 0.1 * expected.Area()) << "round " << round;
    }
  }
}

// Each character stands for one pixel of row 5, along a line from 0 to 12. For {3, 2}, a phase of
// 4 leaves one unit of gap before the first dash, and 30004 is the same after 6000 periods of 5. A
// single length serves as dash and gap alike. A phase of -2 lengthens the first dash to 5.
// Patterns with a negative length, only zeros or a gap of 0.5 give a solid line.
TEST_F(Stroker, DashesFollowThePatternAndThePhase) {
  const struct {
    Style style;
    const char* picture;
  } cases[] = {
      {{.dashes = {3}}, "###...###..."},
      {{.dashes = {3, 2}, .phase = 4}, ".###..###..#"},
      {{.dashes = {3, 2}, .phase = 30004}, ".###..###..#"},
      {{.dashes = {2}, .phase = 3}, ".##..##..##."},
      {{.dashes = {3, 2}, .phase = -2}, "#####..###.."},
      {{.width = 2, .cap = LineCap::Square, .dashes = {0, 5}}, "#...##...##."},
      {{.dashes = {0, 5}}, "............"},
      {{.dashes = {3, -2}}, "############"},
      {{.dashes = {0, 0}}, "############"},
      {{.dashes = {3, 0.5}}, "############"},
  };
  for (const auto& c : cases) {
    const Coverage coverage = Stroke(Path().Polyline({{0, 5}, {12, 5}}), c.style);
    std::string picture;
    // A partly covered pixel becomes '?', which no expected picture holds, so a dash edge off the
    // pixel grid fails.
    for (int x = 0; x < 12; ++x) picture += coverage.At(x, 5) > 250 ? '#' : coverage.At(x, 5) < 5 ? '.' : '?';
    EXPECT_EQ(picture, c.picture) << "case " << &c - cases;
  }
}

TEST_F(Stroker, DashesAreMeasuredAlongCurvesAndJoinAcrossTheStartOfAClosedContour) {
  const double eighth = 2 * pi * 40 / 8;
  // One period is an eighth of the circle and a quarter of it is painted. The eight dashes
  // together are thus two eighths long, and 4 wide.
  EXPECT_NEAR(
      Stroke(Path().Circle({60, 60}, 40), {.width = 4, .dashes = {eighth / 4, eighth * 3 / 4}}).Area(),
      2 * eighth * 4, 2);

  // Pixel (16, 16) lies outside both sides of the square and is covered only by the miter at the
  // start point. The perimeter of 240 is six periods of 40, so the pattern is at the same place
  // when it returns. With phase 10 a dash passes through the corner and needs its join; with phase
  // 30 a gap does.
  const auto corner_of_square = [&](double phase) {
    const Style style = {.dashes = {20, 20}, .phase = phase};
    return Stroke(Path().Polyline({{20, 20}, {80, 20}, {80, 80}, {20, 80}}).Close(), style).At(16, 16);
  };
  EXPECT_EQ(corner_of_square(10), 255);
  EXPECT_EQ(corner_of_square(30), 0);
}

TEST_F(Stroker, ADashThatBeginsOrEndsAtACornerDoesNotTurnIt) {
  for (const std::vector<double>& dashes : {std::vector{60.0, 60.0}, {20.0, 10.0}, {7.0, 5.0}}) {
    // The perimeter of 240 and each side's end fit the pattern: periods of 120, 30 and 12 put a
    // dash's beginning or end at corners. The painted length is then exact, and a join added there
    // would exceed the tolerance of 0.1.
    const double painted = 240 * dashes[0] / (dashes[0] + dashes[1]);
    for (const double phase : {0.0, dashes[0]}) {
      const Style style = {.width = 4, .dashes = dashes, .phase = phase};
      EXPECT_NEAR(Stroke(Path().Polyline({{20, 20}, {80, 20}, {80, 80}, {20, 80}}).Close(), style).Area(),
                  4 * painted, 0.1)
          << dashes[0] << " from " << phase;
    }
  }
}

// A small clip lets the stroker leave out pieces that cannot be seen. The comparison is exact, so
// leaving them out must not change the winding, the joins or the place in the dash pattern for
// what remains.
TEST_F(Stroker, CullingChangesNoVisiblePixel) {
  std::mt19937 random(6);
  std::uniform_real_distribution<double> coordinate(0, 120);
  const auto point = [&] { return Vector2{coordinate(random), coordinate(random)}; };
  constexpr IntRect kPart = {45, 50, 70, 70};
  for (int round = 0; round < 100; ++round) {
    TestPath path = Path();
    path.Move(point());
    for (int i = 0; i < 6; ++i) path.Line(point()).Curve(point(), point(), point());
    if (round % 2) path.Close();
    Style style = {.width = 3, .join = LineJoin::Round};
    if (round % 3 == 0) style.dashes = {7, 4};
    const Coverage whole = Stroke(path, style);
    const Coverage part = Stroke(path, style, {}, kPart);
    for (int y = kPart.y0; y < kPart.y1; ++y) {
      for (int x = kPart.x0; x < kPart.x1; ++x) ASSERT_EQ(part.At(x, y), whole.At(x, y)) << "round " << round;
    }
  }
}

TEST_F(Stroker, BandsOfAnyHeightGiveTheSameBytesAsTheWhole) {
  std::mt19937 random(8);
  std::uniform_real_distribution<double> coordinate(-20, 140);
  std::uniform_real_distribution<double> step(-6, 6);
  std::uniform_int_distribution<int> band_height(1, 12);
  // The last matrix flattens y to a twentieth, so coordinates from -20 to 140 land between rows 54
  // and 62 and a whole path falls into very few bands.
  const Matrix matrices[] = {{},
                             {2.3_fx, 0_fx, 0_fx, 2.3_fx, -30_fx, -40_fx},
                             {0.8_fx, 0.6_fx, -0.6_fx, 0.8_fx, 40_fx, -20_fx},
                             {1_fx, 0_fx, 0_fx, 0.05_fx, 0_fx, 55_fx}};
  constexpr IntRect kWhole = {0, 0, 120, 120};
  for (int round = 0; round < 240; ++round) {
    // Long segments cross bands whose clip culls their neighbours; short ones make corners close together.
    const bool short_steps = round % 3 == 2;
    Vector2 p = {coordinate(random), coordinate(random)};
    const auto next = [&] {
      return p = short_steps ? p + Vector2{step(random), step(random)}
                             : Vector2{coordinate(random), coordinate(random)};
    };
    TestPath path = Path();
    path.Move(p);
    for (int i = 0; i < 5; ++i) {
      path.Line(next());
      // Each call of `next` moves `p` and draws random numbers. The order in which a function's
      // arguments are evaluated is unspecified, so the calls are kept in separate steps to make
      // the same path with each compiler.
      const Vector2 c1 = next(), c2 = next();
      path.Curve(c1, c2, next());
    }
    if (round % 2) path.Close();
    // Widths run from 0.5 to 10.5. The join changes every three rounds while the cap changes every
    // round, so nine rounds in a row meet each pair of them.
    Style style = {.width = 0.5 + round % 5 * 2.5,
                   .cap = LineCap(round % 3),
                   .join = LineJoin(round / 3 % 3),
                   .miter_limit = round % 7 == 0 ? 30.0 : 10.0};
    if (round % 4 == 0) style.dashes = {7, 4};
    const Matrix& matrix = matrices[round / 5 % 4];
    const Coverage whole = Stroke(path, style, matrix, kWhole);
    for (int y0 = kWhole.y0; y0 < kWhole.y1;) {
      // Bands follow each other without a gap, and the last one is cut at the bottom of the whole.
      const IntRect band = {kWhole.x0, y0, kWhole.x1, std::min(kWhole.y1, y0 + band_height(random))};
      const Coverage part = Stroke(path, style, matrix, band);
      for (int y = band.y0; y < band.y1; ++y) {
        for (int x = band.x0; x < band.x1; ++x) {
          ASSERT_EQ(part.At(x, y), whole.At(x, y)) << "round " << round << " at " << x << ", " << y;
        }
      }
      y0 = band.y1;
    }
  }
}

TEST_F(Stroker, CullingLeavesTheCornerOfAContourThatEndsAHairFromItsStart) {
  TestPath path = Path();
  // The last point misses the first by about two steps of 1/65536, so it stays a separate point in
  // fixed point and closing adds a tiny segment at the corner.
  path.Polyline({{20, 20}, {100, 20}, {100, 100}, {90, 100}, {19.99997, 20.00003}}).Close();
  const Style style = {.width = 6, .join = LineJoin::Bevel};
  const Coverage whole = Stroke(path, style);
  // This clip holds the corner but none of the far ends, so the long sides are open to culling
  // while the tiny one has to survive.
  const Coverage part = Stroke(path, style, {}, {10, 10, 30, 30});
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 30; ++x) ASSERT_EQ(part.At(x, y), whole.At(x, y)) << x << ", " << y;
  }
}

TEST_F(Stroker, ExtremeWidthsAndMatricesEndInAPictureOrInTheLimitError) {
  TestPath path = Path();
  // Coordinates reach almost to the 32768 at which 16.16 fixed point ends, and the final points
  // lie close enough to nearly coincide.
  path.Circle({0, 0}, 30000).Polyline({{-32767, 5}, {32767, 6}, {0, 0.0001}, {0, 0}});
  for (Fixed16_16 scale : {0_fx, Fixed16_16::FromRaw(1), 1_fx, 30000_fx}) {
    for (double width : {-1.0, 0.0001, 32767.0}) {
      for (const Style& style :
           {Style{width}, Style{width, LineCap::Round, LineJoin::Round, 0, {5000, 0.0001}}}) {
        const auto error = Try(ctx_, [&] { Stroke(path, style, Matrix::Scale(scale, scale), {0, 0, 8, 8}); });
        // Only the widest stroke at the largest scale may end in an error. A zero matrix, a
        // negative width and a dash gap of 0.0001 must get through without one.
        EXPECT_EQ(error.has_value(), scale == 30000_fx && width > 1);
        EXPECT_TRUE(!error || error->Is(RuntimeCode::LimitExceeded));
      }
    }
  }
}

// The first matrix is a turn by 30 degrees scaled by 2, so both factors are 2. The shear has
// determinant 1, so its factors are reciprocal: 1.618 and 0.618.
TEST(RasterGeometry, ScaleFactorsAreTheSingularValues) {
  const auto expect = [](const Matrix& m, double major, double minor) {
    EXPECT_NEAR(MatrixScaleFactors(m).major.ToDouble(), major, 1e-4);
    EXPECT_NEAR(MatrixScaleFactors(m).minor.ToDouble(), minor, 1e-4);
  };
  expect({1.7320508_fx, 1_fx, -1_fx, 1.7320508_fx}, 2, 2);
  expect({0_fx, -3_fx, 0.5_fx, 0_fx}, 3, 0.5);
  expect({1_fx, 0_fx, 1_fx, 1_fx}, std::numbers::phi, 1 / std::numbers::phi);
}

}  // namespace
}  // namespace qv::im
