/*
 * Converts colors between whole color spaces and compares the results with a separate
 * floating-point model of the same spaces. Most tests write a profile, parse it through the
 * fixture and convert to the desktop display, whose levels run from 0 to 255. One space is encoded
 * in several ways, as source and as destination, so that each route through the converter has to
 * reach the same numbers. Further tests cover the choice of intent, black points, inks and paper,
 * and the agreement of whole rows with single colors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <random>

#include "color/black_point.h"
#include "color/built_in_profiles.h"
#include "color/icc_parser.h"
#include "color/synthetic_spaces.h"
#include "profile_writer.h"
#include "support/test_context.h"

namespace qv::color {
namespace {

using namespace test;
using enum RenderingIntent;

/// A space a little inside the monitor's gamut: at the very edge, a trace of light is many levels.
constexpr RGBModel kNarrow = {{{{0.40, 0.26, 0.09}, {0.36, 0.60, 0.15}, {0.2042, 0.14, 0.5849}}}, 2};

// The curve that GammaCurve(2) describes, for encodings that hold samples instead of a gamma.
double Square(double x) { return x * x; }
Triple Halved(const Triple& xyz) { return {xyz[0] / 2, xyz[1] / 2, xyz[2] / 2}; }

class Transform : public testing::Test {
 protected:
  ICCColorSpaceRef Parse(const std::string& kind, const Tags& tags) {
    // The parser gets a view of the bytes, and table data may be read long after parsing, so the
    // string is stored before it is parsed.
    return ParseICCProfile(ctx_, BytesOf(profiles_.emplace_back(Profile(kind, tags))));
  }

  ICCColorSpaceRef NarrowAsLabTable(int entry_size) {
    // The nodes hold Lab of the gamma-coded color, so the input curves can stay straight. Between
    // nodes the table is an approximation, one reason for the wider tolerances of this encoding.
    const auto node = [&](const Triple& rgb) { return EncodeLab(LabOf(kNarrow.ToXYZ(rgb)), entry_size); };
    return Parse("scnrRGB Lab ", {{"A2B0", LutTag(entry_size, std::identity(), 18, node)}});
  }

  ICCColorSpaceRef NarrowAsMatrix() {
    return Parse("mntrRGB XYZ ", MatrixTags(kNarrow.colorants, GammaCurve(2)));
  }

  Triple Shown(const ICCColorSpaceRef& space, const std::vector<double>& color,
               RenderingIntent intent = RelativeColorimetric) {
    return Fill(ctx_, *space, *desktop_, color, intent);
  }

  // Must come first: the spaces below are made with the context when the fixture is built, and are
  // released before it.
  TestContext ctx_;
  // A list, because its strings never move when more profiles are added; the views handed to the
  // parser stay valid.
  std::list<std::string> profiles_;
  ICCColorSpaceRef desktop_ = ParseICCProfile(ctx_, DesktopDisplayProfile());
  ICCColorSpaceRef cmyk_ = ParseICCProfile(ctx_, BuiltInCMYKProfile());
};

TEST_F(Transform, EveryEncodingOfOneSpaceGivesTheSameColors) {
  // In the tables and in mAB tags, the encoded value 1 stands for an XYZ of nearly 2. Halved
  // colorants therefore give the right color, and keep white within the range that an entry can
  // hold.
  const Columns halved = {Halved(kNarrow.colorants[0]), Halved(kNarrow.colorants[1]),
                          Halved(kNarrow.colorants[2])};
  const auto xyz_table = [&](int entry_size) {
    // The input curves have already turned the color into light, and light to XYZ is linear, so
    // two grid points per channel are exact.
    const auto node = [&](const Triple& light) { return Multiply(halved, light); };
    return Parse("scnrRGB XYZ ", {{"A2B1", LutTag(entry_size, Square, 2, node)}});
  };
  // Tolerances are in display levels and grow with the coarseness of the encoding. With halved
  // XYZ, 8-bit entries have about 128 steps from black to white.
  const struct {
    const char* encoding;
    ICCColorSpaceRef space;
    double tolerance;
  } cases[] = {
      {"matrix and gamma", NarrowAsMatrix(), 0.5},
      {"matrix and samples", Parse("mntrRGB XYZ ", MatrixTags(kNarrow.colorants, SampledCurve(1024, Square))),
       0.5},
      {"mAB", Parse("spacRGB XYZ ", {{"A2B2", FiveStageTag("mAB ", GammaCurve(2), halved)}}), 0.5},
      {"lut16 to XYZ", xyz_table(2), 0.5},
      {"lut16 to Lab", NarrowAsLabTable(2), 1},
      {"lut8 to Lab", NarrowAsLabTable(1), 4},
      {"lut8 to XYZ", xyz_table(1), 9},  // Seven bits of linear light.
  };
  for (const auto& [encoding, space, tolerance] : cases) {
    for (const Triple& rgb : ColorGrid(6)) {
      ASSERT_THAT(Shown(space, {rgb.begin(), rgb.end()}),
                  IsWithin(tolerance, kMonitor.LevelsOf(kNarrow.ToXYZ(rgb))))
          << encoding;
    }
  }
}

TEST_F(Transform, EveryEncodingOfADestinationUndoesItsSpace) {
  // The columns of the inverse matrix, doubled: they take the halved XYZ of the connection space
  // back to light.
  const Columns from_halved = {Solve(kNarrow.colorants, {2, 0, 0}), Solve(kNarrow.colorants, {0, 2, 0}),
                               Solve(kNarrow.colorants, {0, 0, 2})};
  const auto lab_node = [](const Triple& node) {
    // Undoes EncodeLab for 16-bit tables: the input 1 means an L* of 100.39, a little above white.
    const double top = 65535.0 / 65280;
    const Triple levels = kNarrow.LevelsOf(
        XYZOfLab({node[0] * top * 100, node[1] * top * 255 - 128, node[2] * top * 255 - 128}));
    return Triple{levels[0] / 255, levels[1] / 255, levels[2] / 255};
  };
  const auto with_table = [&](const std::string& tag) {
    // The gamma of 1 is deliberately not that of the space. Were the matrix used instead of the
    // table, 0.8 would come out as 0.64 * 255 = 163 and not 204.
    Tags tags = MatrixTags(kNarrow.colorants, GammaCurve(1));
    tags.emplace_back("B2A0", tag);
    return Parse("mntrRGB XYZ ", tags);
  };
  // The parametric curve has a straight foot of slope 0.01 up to 0.01, where it meets the square
  // at 0.0001. In the Lab profile A2B0 makes a gray out of green alone, so it is no inverse of
  // B2A0; the right answer has to come from B2A0.
  const ICCColorSpaceRef targets[] = {
      Parse("mntrRGB XYZ ", MatrixTags(kNarrow.colorants, SampledCurve(1024, Square))),
      Parse("mntrRGB XYZ ", MatrixTags(kNarrow.colorants, ParametricCurve(3, {2, 1, 0, 0.01, 0.01}))),
      with_table(FiveStageTag("mBA ", GammaCurve(0.5), from_halved)),
      Parse("prtrRGB Lab ", {{"A2B0", LutTag(2, std::identity(), 2,
                                             [](const Triple& n) {
                                               return Triple{n[1], 0.5, 0.5};
                                             })},
                             {"B2A0", LutTag(2, std::identity(), 33, lab_node)}}),
  };
  const ICCColorSpaceRef source = NarrowAsMatrix();
  for (const ICCColorSpaceRef& target : targets) {
    // Source and target are the same space, so each channel returns as 255 times itself: 0.8 gives
    // 204.
    EXPECT_THAT(Fill(ctx_, *source, *target, {0.8, 0.4, 0.6}), IsWithin(2, {204, 102, 153}));
  }
}

TEST_F(Transform, GrayProfilesWorkInBothDirectionsAndConnectionSpaces) {
  const ICCColorSpaceRef luminance = Parse("mntrGRAYXYZ ", {{"kTRC", GammaCurve(1)}});
  const ICCColorSpaceRef lightness = Parse("prtrGRAYLab ", {{"kTRC", GammaCurve(1)}});
  // With a gamma of 1, one profile is linear in luminance and the other in L*. L* = 50 is a
  // luminance of (66 / 116)^3 = 0.1842.
  EXPECT_NEAR(Fill(ctx_, *lightness, *luminance, {0.5})[0], 0.1842 * 255, 0.2);
  EXPECT_NEAR(Fill(ctx_, *luminance, *lightness, {0.1842})[0], 0.5 * 255, 0.2);
}

TEST_F(Transform, EachIntentTakesItsOwnTableOrElseThePerceptualOne) {
  const auto table = [](double white) {
    return LutTag(2, std::identity(), 2, [=](const Triple& node) {
      return EncodeLab({white * node[0], 0, 0}, 2);
    });
  };
  // A2B0 serves the perceptual intent and A2B1 the colorimetric ones. There is no A2B2, so
  // saturation falls back to A2B0 and its L* of 40.
  const ICCColorSpaceRef space = Parse("scnrRGB Lab ", {{"A2B0", table(40)}, {"A2B1", table(80)}});
  for (const auto& [intent, lightness] :
       {std::pair(Perceptual, 40.0), std::pair(RelativeColorimetric, 80.0), std::pair(Saturation, 40.0),
        std::pair(AbsoluteColorimetric, 80.0)}) {
    EXPECT_THAT(Shown(space, {1, 1, 1}, intent),
                IsWithin(0.5, kMonitor.LevelsOf(XYZOfLab({lightness, 0, 0}))));
  }
}

TEST_F(Transform, UnusableProfilesParseButDoNotConvert) {
  const Tags gray = {{"kTRC", GammaCurve(2)}};
  const Tags three_inputs = {{"A2B0", LutTag(1, std::identity(), 2, std::identity())}};
  // In turn: a device link, a connection space that is neither XYZ nor Lab, RGB with nothing but a
  // gray curve, and four inks with a table for three. Parse runs outside Try, so an error there
  // would fail the test: the refusal has to come when the converter is made.
  for (const ICCColorSpaceRef& space : {Parse("linkGRAYXYZ ", gray), Parse("mntrGRAYRGB ", gray),
                                        Parse("mntrRGB XYZ ", gray), Parse("prtrCMYKLab ", three_inputs)}) {
    const TransientHeap::Frame frame(ctx_.Arena());
    EXPECT_EQ(Try(ctx_, [&] { space->MakeFixedConverter(*desktop_, Perceptual); }), RuntimeCode::Malformed);
  }
}

TEST_F(Transform, ANewTargetIsNotMistakenForADeadOne) {
  const ICCColorSpaceRef source = MakeCalGrayColorSpace(ctx_, kD50White, {}, 1_fx);
  for (const double gamma : {1.0, 2.0, 4.0}) {
    // The target dies at the end of each round, and the next may get the same address. A converter
    // remembered by address alone would then answer with the previous gamma. The expected levels
    // are 63.75, 127.5 and 180.3.
    const ICCColorSpaceRef target = MakeCalGrayColorSpace(ctx_, kD50White, {}, Fixed16_16::FromDouble(gamma));
    EXPECT_NEAR(Fill(ctx_, *source, *target, {0.25})[0], 255 * std::pow(0.25, 1 / gamma), 0.2);
  }
}

TEST_F(Transform, ASpaceConvertsToItselfByClamping) {
  // The middle value stays 127.5: single colors are not rounded to whole levels.
  EXPECT_THAT(Shown(desktop_, {-0.5, 0.5, 1.5}), IsWithin(0, {0, 127.5, 255}));
}

TEST_F(Transform, ProcessInksLookAsPrinted) {
  EXPECT_THAT(Row(ctx_, *cmyk_, *desktop_, {0, 0, 0, 0})[0], IsWithin(0, {255, 255, 255}));
  EXPECT_THAT(Shown(cmyk_, {0, 0, 0, 0}), IsWithin(0.1, {255, 255, 255}));
  EXPECT_THAT(Shown(cmyk_, {0, 0, 0, 1}), IsWithin(0, {0, 0, 0}));
  // The colours that design programs show for coated stock.
  EXPECT_THAT(Shown(cmyk_, {1, 0, 0, 0}), IsWithin(6, {0, 174, 239}));
  EXPECT_THAT(Shown(cmyk_, {0, 1, 0, 0}), IsWithin(6, {236, 0, 140}));
  EXPECT_THAT(Shown(cmyk_, {0, 0, 1, 0}), IsWithin(6, {255, 242, 0}));

  // Starts above the highest level, so that the first step passes. From there more black may leave
  // a channel as it is, but never make it lighter.
  Triple lighter = {256, 256, 256};
  for (int k = 0; k <= 100; ++k) {
    const Triple darker = Shown(cmyk_, {0, 0, 0, k / 100.0});
    EXPECT_THAT(darker, testing::Pointwise(testing::Le(), lighter)) << k;
    lighter = darker;
  }
}

TEST_F(Transform, AbsoluteIntentShowsThePaper) {
  // Relative intents scale the paper to the display's white; the absolute one keeps its color,
  // here a yellowish white with a luminance of 0.736.
  EXPECT_THAT(Shown(cmyk_, {0, 0, 0, 0}, AbsoluteColorimetric),
              IsWithin(0.5, kMonitor.LevelsOf({0.7084, 0.7360, 0.5710})));
}

TEST_F(Transform, ColorsWithinThePressGamutSurviveSeparation) {
  const TransientHeap::Frame frame(ctx_.Arena());
  // Goes from display to inks and back. The inks themselves are not checked, since many mixtures
  // give the same color; what counts is that the color returns within 12 levels.
  FixedConverter& separator = desktop_->MakeFixedConverter(*cmyk_, RelativeColorimetric);
  for (const Triple& rgb :
       {Triple{1, 1, 1}, Triple{0.8, 0.5, 0.4}, Triple{0.4, 0.6, 0.7}, Triple{0.5, 0.5, 0.5}}) {
    const Fixed16_16 color[] = {Fixed16_16::FromDouble(rgb[0]), Fixed16_16::FromDouble(rgb[1]),
                                Fixed16_16::FromDouble(rgb[2])};
    Fixed16_16 inks[4];
    separator.ConvertColor(inks, color);
    EXPECT_THAT(
        Shown(cmyk_, {inks[0].ToDouble(), inks[1].ToDouble(), inks[2].ToDouble(), inks[3].ToDouble()}),
        IsWithin(12, {255 * rgb[0], 255 * rgb[1], 255 * rgb[2]}));
  }
}

TEST_F(Transform, CompensationTakesARaisedBlackToBlackAndKeepsGraysNeutral) {
  const ICCColorSpaceRef space = MakeCalGrayColorSpace(ctx_, kD50White, {0.1_fx, 0.1_fx, 0.1_fx}, 2.2_fx);
  // The black point is given as L* / 100: a luminance of 0.1 has an L* of 116 * 0.4642 - 16 =
  // 37.84.
  EXPECT_NEAR(color_detail::SourceBlackPoint(ctx_, *space, Perceptual).ToDouble(), 0.3784, 1e-3);
  EXPECT_THAT(Shown(space, {0}), IsWithin(4, {0, 0, 0}));
  // With the raised black taken out, the remaining curve follows the display's, so a level such as
  // 30 comes back as 30 in all three channels.
  for (const double level : {30.0, 128.0, 255.0})
    EXPECT_THAT(Shown(space, {level / 255}), IsWithin(0.5, {level, level, level}));
}

TEST_F(Transform, ADestinationsBlackIsWhereItsRoundTripLevelsOut) {
  // A device whose grays run from L* 20 to 100, and that prints `printed(L)` when asked for L.
  const auto device = [&](const std::function<double(double)>& printed) {
    // Lightness follows green alone and in a straight line, so two grid points are enough.
    const auto to_lab = [](const Triple& rgb) { return EncodeLab({20 + 80 * rgb[1], 0, 0}, 2); };
    const auto from_lab = [&](const Triple& lab) {
      // The inverse of to_lab, after the device's own bend. An L* below 20 gives a negative gray,
      // which the writer clamps to 0; this makes the round trip of an ideal device flat up to 20.
      const double gray = (printed(100 * lab[0]) - 20) / 80;
      return Triple{gray, gray, gray};
    };
    return Parse("prtrRGB Lab ", {{"A2B0", LutTag(2, std::identity(), 2, to_lab)},
                                  {"B2A0", LutTag(2, std::identity(), 21, from_lab)}});
  };
  const auto black = [&](const ICCColorSpaceRef& space, RenderingIntent intent) {
    return 100 * color_detail::DestinationBlackPoint(ctx_, *space, intent).ToDouble();
  };
  // Prints everything asked for below 35 as its darkest gray, 20, and then rises in a line to 100.
  // The black expected is 35, where the output begins to follow the request, and not the 20 that
  // it prints. Nodes lie 5 apart in L*, hence the tolerance of 1.5.
  const ICCColorSpaceRef bent = device([](double l) { return 20 + 80 * std::max(0.0, (l - 35) / 65); });
  EXPECT_NEAR(black(device(std::identity()), RelativeColorimetric), 20, 0.1);
  EXPECT_NEAR(black(bent, RelativeColorimetric), 35, 1.5);
  EXPECT_NEAR(black(bent, Perceptual), 35, 1.5);
  // A device that gets lighter when asked for darker has no usable round trip, and the result is
  // then 0.
  EXPECT_EQ(black(device([](double l) { return 100 - l; }), Perceptual), 0);
}

TEST_F(Transform, RowsAgreeWithSingleColors) {
  const ICCColorSpaceRef panel = ParseICCProfile(ctx_, BuiltInDisplayProfile());
  Tags uneven = MatrixTags(kMonitor.colorants, GammaCurve(2));
  // The last of the matrix tags is the blue curve. With curves that differ, this target leads to
  // other row paths than the displays do.
  uneven.back().second = GammaCurve(1.5);
  const struct {
    const char* path;
    ICCColorSpaceRef source, target;
  } cases[] = {
      {"matrix kernel", NarrowAsMatrix(), panel},
      {"grid of three", NarrowAsLabTable(2), desktop_},
      {"grid of four", cmyk_, desktop_},
      {"cache of one", MakeCalGrayColorSpace(ctx_, kD50White, {}, 1.8_fx), panel},
      {"cache of three", NarrowAsMatrix(), Parse("mntrRGB XYZ ", uneven)},
      {"cache of four", cmyk_, Parse("mntrRGB XYZ ", uneven)},
  };
  std::mt19937 random(2);
  for (const auto& [path, source, target] : cases) {
    const size_t n = source->ComponentCount();
    std::vector<uint8_t> samples(2000 * n);
    // The first pixel stays all zeros. The generator is passed by value, so its state does not
    // advance here and each case starts from the same sequence.
    std::generate(samples.begin() + n, samples.end(), random);
    // The last three pixels are full in every channel, which tests the top edge of tables and the
    // end of the row.
    std::fill(samples.end() - 3 * n, samples.end(), 255);
    // Four equal pixels in the midst of random ones, so that a cache also meets repeated colors.
    std::fill_n(samples.begin() + 100 * n, 4 * n, 90);
    const std::vector<Triple> row = Row(ctx_, *source, *target, samples);
    for (size_t x = 0; x < row.size(); ++x) {
      std::vector<double> color(n);
      for (size_t i = 0; i < n; ++i) color[i] = samples[x * n + i] / 255.0;
      const Triple single = Fill(ctx_, *source, *target, color);
      for (size_t i = 0; i < 3; ++i) {
        // Either the level or, where a channel is nearly out, the light is close.
        const double light_error = std::abs(Square(row[x][i] / 255) - Square(single[i] / 255));
        // Levels 3 and 9 differ by 6 but their light by 0.0011, which passes. Levels 200 and 203
        // differ by 0.019 in light, which does not.
        ASSERT_TRUE(std::abs(row[x][i] - single[i]) <= 2 || light_error < 0.004) << path << ", pixel " << x;
      }
    }
  }
}

}  // namespace
}  // namespace qv::color
