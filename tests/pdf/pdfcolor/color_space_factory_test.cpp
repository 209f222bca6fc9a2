/*
 * Checks how color spaces written in PDF syntax resolve, and which colors they then give. A test
 * writes a space as text, Open builds a new document and ColorSpaceContext around it, and Resolve
 * or ResolveImage makes a ColorSpaceRecord of it. Shown and Sampled convert a fill color or byte
 * samples to the display space, for comparison with worked numbers or with the models kMonitor and
 * kPanel. Streams and functions have to be in pdf_ before Open runs, because the document is built
 * from it there.
 */
#include "pdf/pdfcolor/color_space_factory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "color/built_in_profiles.h"
#include "support/colorimetry.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::pdfcolor {
namespace {

using namespace test;

const std::string kD65 = "/WhitePoint [0.9505 1 1.089]";
const std::string kPrimaries = "/Matrix [.4124 .2126 .0193 .3576 .7152 .1192 .1805 .0722 .9505]";
// Without /Gamma the components are linear light, so 0.2 shows as about 123 at a display gamma of
// 2.2: 255 * 0.2^(1/2.2) = 122.7.
const std::string kLinearGray = "[/CalGray << " + kD65 + " >>]";
const std::string kLinearRGB = "[/CalRGB << " + kD65 + kPrimaries + " >>]";
const std::string kLab = "[/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-100 100 -100 100] >>]";

std::string Ramp(const std::string& from, const std::string& to) {
  return "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [" + from + "] /C1 [" + to + "] >>";
}

class ColorSpaces : public testing::Test {
 protected:
  ColorSpaces() { ctx_.Host().display_profile = color::DesktopDisplayProfile(); }

  /// Opens a document with a space and the entries of its ColorSpace resources.
  void Open(const std::string& space, const std::string& named = "") {
    const PdfRef holder = pdf_.Add("<< /Space " + space + " /ColorSpace << " + named + " >> >>");
    // What depends on the document goes before the document is replaced. Records of an earlier
    // call are still used after a later one, as in the Lab test, so they must not rely on what is
    // reset here.
    resources_.Reset();
    spaces_.Reset();
    document_.Set(ctx_, pdf_);
    spaces_.Set(ctx_);
    resources_ = document_->GetDictionary(holder);
  }

  ColorSpaceRecord Resolve() {
    return ResolveColorSpace(ctx_, resources_->Get("Space"), resources_, *spaces_);
  }
  ColorSpaceRecord ResolveImage(int bits) {
    return ResolveImageColorSpace(ctx_, resources_->Get("Space"), resources_, *spaces_, bits);
  }
  ColorSpaceRecord Space(const std::string& space, const std::string& named = "") {
    Open(space, named);
    return Resolve();
  }

  Triple Shown(const ColorSpaceRecord& record, const std::vector<double>& color) {
    return Fill(ctx_, *record.space, *spaces_->GetDisplayColorSpace(), color);
  }
  Triple Sampled(const ColorSpaceRecord& record, const std::vector<uint8_t>& pixel) {
    return Row(ctx_, *record.space, *spaces_->GetDisplayColorSpace(), pixel)[0];
  }
  bool IsDevice(const ColorSpaceRecord& record, DeviceFamily family) {
    return record.space->IsSameAs(*spaces_->GetDefaultColorSpace(family));
  }

  // Adds the stream to pdf_ at once and returns only the array's text. Without a profile the
  // stream is empty, and the space has to come from /Alternate or /N.
  std::string ICCBased(const std::string& entries, std::span<const uint8_t> profile = {}) {
    return "[/ICCBased " + pdf_.AddFlateStream(entries, std::string(profile.begin(), profile.end())) + "]";
  }

  TestContext ctx_;
  PdfBuilder pdf_;
  Optional<TestDocument> document_;
  Optional<ColorSpaceContext> spaces_;
  content::Resources resources_;
};

TEST_F(ColorSpaces, DeviceAndCalibratedColorsFollowTheFormulasOnBothDisplays) {
  constexpr Triple kD65White = {0.9505, 1, 1.089};
  constexpr RGBModel kCalibrated = {
      {{{0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}}}, 1.8};
  for (const auto& [profile, display] :
       {std::pair(color::DesktopDisplayProfile(), kMonitor), std::pair(std::span<const uint8_t>(), kPanel)}) {
    // Has to be set before Space, which creates the context that supplies the display space.
    ctx_.Host().display_profile = profile;
    const ColorSpaceRecord device = Space("/DeviceRGB");
    const ColorSpaceRecord gray = Space("[/CalGray << " + kD65 + " /Gamma 1.8 >>]");
    const ColorSpaceRecord calibrated =
        Space("[/CalRGB << " + kD65 + kPrimaries + " /Gamma [1.8 1.8 1.8] >>]");
    for (const Triple& rgb : ColorGrid(6)) {
      const std::vector<double> color(rgb.begin(), rgb.end());
      const auto byte = [&](int i) { return static_cast<uint8_t>(std::lround(255 * rgb[i])); };
      // DeviceRGB counts as the monitor's own space, so for the panel it is converted and not
      // passed through.
      const auto is_device_color = IsWithin(2, display.LevelsOf(kMonitor.ToXYZ(rgb)));
      EXPECT_THAT(Shown(device, color), is_device_color);
      EXPECT_THAT(Sampled(device, {byte(0), byte(1), byte(2)}), is_device_color);
      EXPECT_THAT(Shown(calibrated, color),
                  IsWithin(2, display.LevelsOf(AdaptToD50(kCalibrated.ToXYZ(rgb), kD65White))));
      // Decoding raises to 1.8 and the display takes the root of its own gamma, so the exponents
      // divide; at a display gamma of 1.8 the value would stay as it is.
      const double level = 255 * std::pow(rgb[2], 1.8 / display.gamma);
      EXPECT_THAT(Shown(gray, {rgb[2]}), IsWithin(2, {level, level, level}));
    }
  }
}

TEST_F(ColorSpaces, DeviceRGBAndGrayReachTheDesktopUnchanged) {
  const ColorSpaceRecord rgb = Space("/DeviceRGB");
  // Relies on the Space call above, which creates spaces_.
  const ColorSpaceRecord gray = MakeDefaultGrayColorSpaceRecord(*spaces_);
  for (int i = 0; i < 256; ++i) {
    const double level = i;
    EXPECT_EQ(Sampled(gray, {static_cast<uint8_t>(i)}), (Triple{level, level, level}));
    EXPECT_EQ(Sampled(rgb, {255, static_cast<uint8_t>(i), 0}), (Triple{255, level, 0}));
    EXPECT_THAT(Shown(rgb, {0, level / 255, 1}), IsWithin(0.01, {0, level, 255}));
  }
}

TEST_F(ColorSpaces, ALabColorIsTheSameAsFillSamplePaletteEntryAndSpotColor) {
  const auto is_that_color = IsWithin(1, kMonitor.LevelsOf(XYZOfLab({60, 60, -20})));
  const ColorSpaceRecord lab = Space(kLab);
  const ColorSpaceRecord indexed = Space("[/Indexed " + kLab + " 1 <000000 99CC66>]");
  // The tint function yields Lab values directly, where the palette above holds bytes still to be
  // decoded.
  const ColorSpaceRecord spot =
      Space("[/Separation /Rose " + kLab + " " + Ramp("100 0 0", "60 60 -20") + "]");
  EXPECT_THAT(Shown(lab, {60, 60, -20}), is_that_color);
  // Bytes spread over each component's range: 153 / 255 * 100 = 60, -100 + 200 * 204 / 255 = 60,
  // and -100 + 200 * 102 / 255 = -20.
  EXPECT_THAT(Sampled(lab, {0x99, 0xCC, 0x66}), is_that_color);
  EXPECT_THAT(Shown(indexed, {1}), is_that_color);
  EXPECT_THAT(Sampled(indexed, {1}), is_that_color);
  EXPECT_THAT(Shown(spot, {1}), is_that_color);
  EXPECT_THAT(Sampled(spot, {255}), is_that_color);
  // The 120 is held to the /Range limit of 100.
  EXPECT_EQ(Shown(lab, {60, 120, 0}), Shown(lab, {60, 100, 0}));
}

TEST_F(ColorSpaces, TheFirstUseOfALabDictionaryDecidesWhetherItsRangeIsHalved) {
  Open(kLab);
  const ColorSpaceRecord deep = ResolveImage(16);
  // The 16-bit image halves the limit of 100 to 50. The 8-bit request below gets the very same
  // space object, and with it the halved range.
  EXPECT_EQ(deep.space->Range(1).max, 50_fx);
  EXPECT_EQ(ResolveImage(8).space, deep.space);
}

TEST_F(ColorSpaces, SelectingASpaceSetsItsInitialColor) {
  // A component starts at 0 where its range allows that: 10 to 20 gives 10, and -20 to -10 gives
  // -10. CMYK starts as black, inks at full tint, and a pattern with an underlying space has that
  // space's components.
  const std::pair<std::string, std::vector<Fixed16_16>> cases[] = {
      {"/DeviceRGB", {0_fx, 0_fx, 0_fx}},
      {"/DeviceCMYK", {0_fx, 0_fx, 0_fx, 1_fx}},
      {"[/Lab << " + kD65 + " /Range [10 20 -20 -10] >>]", {0_fx, 10_fx, -10_fx}},
      {"[/Indexed /DeviceGray 0 (a)]", {0_fx}},
      {"[/DeviceN [/A /B /C] /DeviceRGB /Identity]", {1_fx, 1_fx, 1_fx}},
      {"[/Pattern /DeviceGray]", {0_fx}},
      {"/Pattern", {}},
  };
  for (const auto& [space, initial] : cases) {
    const ColorSpaceRecord record = Space(space);
    ASSERT_EQ(record.ComponentCount(), initial.size()) << space;
    for (size_t i = 0; i < initial.size(); ++i) EXPECT_EQ(record.InitialComponent(i), initial[i]) << space;
    EXPECT_EQ(record.HasUnderlyingSpace(), space.starts_with("[/Pattern"));
  }
}

TEST_F(ColorSpaces, DefaultsReplaceDeviceSpacesWhereverTheyAppear) {
  const std::string linear = "/DefaultGray " + kLinearGray;
  const auto is_linear = IsWithin(1, {123, 123, 123});
  EXPECT_THAT(Shown(Space("/DeviceGray", linear), {0.2}), is_linear);
  EXPECT_THAT(Shown(Space("[/Indexed /DeviceGray 0 <33>]", linear), {0}), is_linear);
  // The stream holds no profile, so /Alternate is taken, and its DeviceGray is replaced in turn.
  EXPECT_THAT(Shown(Space(ICCBased("/N 1 /Alternate /DeviceGray"), linear), {0.2}), is_linear);
  EXPECT_THAT(Shown(Space("/DeviceRGB", "/DefaultRGB " + kLinearRGB), {0.2, 0.2, 0.2}), is_linear);
  EXPECT_TRUE(IsDevice(Space("[/CalCMYK]", "/DefaultCMYK " + ICCBased("/N 4", color::BuiltInCMYKProfile())),
                       DeviceFamily::CMYK));
}

TEST_F(ColorSpaces, UnusableDefaultsAreIgnored) {
  // In order: one component instead of three, a name without its dictionary, a device space, an
  // ICC stream without a profile, and a DeviceN space. The last closes /DefaultRGB early and adds
  // /DefaultCMYK, so that each default names the other's device space.
  for (const std::string& entry :
       {kLinearGray, std::string("/CalRGB"), std::string("[/DeviceRGB]"),
        ICCBased("/N 3 /Alternate " + kLinearRGB), std::string("[/DeviceN [/A /B /C] /DeviceRGB /Identity]"),
        std::string("[/DeviceCMYK] /DefaultCMYK [/DeviceRGB]")}) {
    EXPECT_TRUE(IsDevice(Space("/DeviceRGB", "/DefaultRGB " + entry), DeviceFamily::RGB)) << entry;
  }
}

TEST_F(ColorSpaces, ICCBasedMeansItsProfileAndIsShared) {
  const ColorSpaceRecord record =
      Space(ICCBased("/N 3 /Range [0 2 0 2 0 2]", color::BuiltInDisplayProfile()));
  // Components are held to /Range and scaled from 0..2 to 0..1: 1 gives 0.5, 1.5 gives 0.75, and 3
  // is cut to 2 and gives 1.
  EXPECT_THAT(Shown(record, {1, 1.5, 3}), IsWithin(1, kMonitor.LevelsOf(kPanel.ToXYZ({0.5, 0.75, 1}))));
  EXPECT_EQ(Resolve().space, record.space);
}

TEST_F(ColorSpaces, BrokenProfilesFallBack) {
  const std::span<const uint8_t> cmyk = color::BuiltInCMYKProfile();
  // In turn: a truncated profile, a four-channel profile under /N 1, a /Range of two numbers for
  // four components, and an empty profile whose alternate is empty too. Each ends in the device
  // space that /N selects.
  EXPECT_TRUE(IsDevice(Space(ICCBased("/N 4", cmyk.first(2000))), DeviceFamily::CMYK));
  EXPECT_TRUE(IsDevice(Space(ICCBased("/N 1", cmyk)), DeviceFamily::Gray));
  EXPECT_TRUE(IsDevice(Space(ICCBased("/N 4 /Range [0 1]", cmyk)), DeviceFamily::CMYK));
  EXPECT_TRUE(IsDevice(Space(ICCBased("/N 3 /Alternate " + ICCBased("/N 3"))), DeviceFamily::RGB));
}

TEST_F(ColorSpaces, IndicesOutsideThePaletteGiveItsLastColor) {
  const ColorSpaceRecord record =
      Space("[/Indexed /DeviceRGB 1 " + pdf_.AddFlateStream("", "abcdefghi") + "]");
  // Two entries of three bytes take up "abcdef", so the surplus "ghi" is no third color.
  const auto is_last = IsWithin(0.01, {'d', 'e', 'f'});
  // An index is truncated and not rounded, so 0.9 picks entry 0. One below 0 gives the last color,
  // not the first.
  EXPECT_THAT(Shown(record, {0.9}), IsWithin(0.01, {'a', 'b', 'c'}));
  EXPECT_THAT(Shown(record, {-1}), is_last);
  EXPECT_THAT(Shown(record, {2}), is_last);
  EXPECT_THAT(Sampled(record, {7}), is_last);
}

TEST_F(ColorSpaces, InksGoThroughTheirTintTransform) {
  // Rolling five operands by three puts C D E beneath A B, and the pops drop A and B: samples 1 2
  // 30 40 50 leave 30 40 50.
  const PdfRef last_three = pdf_.AddStream(
      "/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1]", "{5 3 roll pop pop}");
  const ColorSpaceRecord five = Space("[/DeviceN [/A /B /C /D /E] /DeviceRGB " + last_three + "]");
  EXPECT_TRUE(five.space->IsDeviceN());
  EXPECT_EQ(Sampled(five, {1, 2, 30, 40, 50}), (Triple{30, 40, 50}));
  // At full tint the function gives 2 -1 0.2, which is held to 1 0 0.2 and shows as 255 0 51.
  EXPECT_EQ(Sampled(Space("[/Separation /Hot /DeviceRGB " + Ramp("0 0 0", "2 -1 0.2") + "]"), {255}),
            (Triple{255, 0, 51}));
}

TEST_F(ColorSpaces, AllMarksEveryChannelAndNoneIsFlagged) {
  const ColorSpaceRecord all = Space("[/Separation /All /DeviceCMYK]");
  // The tint is taken from each channel alike, 255 - 55 = 200, and needs no tint transform in the
  // array.
  EXPECT_EQ(Sampled(all, {55}), (Triple{200, 200, 200}));
  EXPECT_EQ(Fill(ctx_, *all.space, *spaces_->GetDefaultColorSpace(DeviceFamily::CMYK), {2}),
            (Triple{255, 255, 255}));
  EXPECT_TRUE(all.space->IsSubtractive());

  // The flag passes through an Indexed space from its base. In a DeviceN space one colorant other
  // than /None is enough to clear it.
  EXPECT_TRUE(Space("[/Indexed [/Separation /None /DeviceGray /Identity] 0 (a)]").is_none);
  EXPECT_TRUE(Space("[/DeviceN [/None /None /None] /DeviceRGB /Identity]").is_none);
  EXPECT_FALSE(Space("[/DeviceN [/None /Cyan /None] /DeviceRGB /Identity]").is_none);
}

TEST_F(ColorSpaces, ImagesTakeAbbreviationsAndKnowAPaletteByItsResourceName) {
  // The name is looked up in the resources, and the abbreviations /I and /RGB are understood
  // inside the array found there.
  Open("/Palette", "/Palette [/I /RGB 0 (abc)]");
  EXPECT_EQ(ResolveImage(4).kind, ColorSpaceKind::Indexed);
  EXPECT_EQ(Try(ctx_, [&] { ResolveImage(12); }), RuntimeCode::Malformed);
  Open("/CMYK");
  EXPECT_EQ(spaces_->CountImageComponents(ctx_, resources_->Get("Space"), resources_, 8), 4u);
  Open("[/Pattern /DeviceRGB]");
  EXPECT_EQ(Try(ctx_, [&] { ResolveImage(8); }), RuntimeCode::Malformed);
}

TEST_F(ColorSpaces, MalformedAndCyclicSpacesAreRefused) {
  const PdfRef own_alternate = pdf_.Reserve();
  pdf_.Set(own_alternate, StreamSource("/N 3 /Alternate [/ICCBased " + own_alternate + "]", "junk"));
  const PdfRef two_inputs = pdf_.AddStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{add}");
  // Many of these fail by one detail. 256 exceeds the highest index of 255 although the string is
  // long enough, and "short" has 5 bytes where two RGB entries need 6. Tint transforms must fit at
  // both ends: /Identity gives one value where RGB needs three, and two_inputs takes two where a
  // Separation has one.
  const std::string cases[] = {
      "/G",
      "/Missing",
      "/Alias",
      "/OwnBase",
      "/OwnAlternate",
      "/OwnPattern",
      "7",
      "[]",
      "/Indexed",
      "/Lab",
      "/Separation",
      "[/CalGray << >>]",
      "[/CalRGB << /WhitePoint [1 0.1 0] >>]",
      "[/CalGray << " + kD65 + " /BlackPoint [2 2 2] >>]",
      "[/ICCBased " + own_alternate + "]",
      ICCBased("/N 2"),
      ICCBased("/N 4 /Alternate /DeviceRGB"),
      "[/Indexed [/Pattern] 0 (a)]",
      "[/Indexed /DeviceRGB 1 (short)]",
      "[/Indexed /DeviceGray -1 (a)]",
      "[/Indexed /DeviceGray 256 (" + std::string(300, 'a') + ")]",
      "[/Indexed /DeviceRGB 1 " + pdf_.AddStream("", "short") + "]",
      "[/Separation /Spot /DeviceRGB /Identity]",
      "[/Separation /Spot [/Indexed /DeviceGray 0 (a)] /Identity]",
      "[/Separation /Spot /DeviceGray " + two_inputs + "]",
      "[/DeviceN [] /DeviceGray " + Ramp("0", "1") + "]",
  };
  for (const std::string& space : cases) {
    // The Own entries lead back to themselves, so resolving must end in an error and not recurse
    // forever. /Alias leads to the name of another resource, which is refused.
    Open(space,
         "/Gray /DeviceGray /Alias /Gray /OwnBase [/Indexed /OwnBase 0 (a)] /OwnPattern [/Pattern "
         "/OwnPattern] "
         "/OwnAlternate [/Separation /Spot /OwnAlternate /Identity]");
    EXPECT_EQ(Try(ctx_, [&] { Resolve(); }), RuntimeCode::Malformed) << space;
  }
}

TEST_F(ColorSpaces, RunningOutOfMemoryLeavesNothingBehind) {
  const std::string press = ICCBased("/N 4", color::BuiltInCMYKProfile());
  const PdfRef spaces = pdf_.Add("[" + kLinearRGB + " [/Indexed [/Separation /Spot " + press + " " +
                                 Ramp("0 0 0 0", "1 0 1 0") + "] 0 (a)]]");
  const std::string file = pdf_.Build();
  // The document and the context are made inside the lambda, so no cached space carries over from
  // one run to the next.
  const size_t failures = SweepAllocations(ctx_, [&] {
    TestDocument document(ctx_, file);
    ColorSpaceContext context(ctx_);
    const store::Array array = document.Get(spaces).AsArray();
    for (const store::Object space : array) {
      // Declared before the record, so the frame outlasts both the record and the converter made
      // from it.
      const TransientHeap::Frame frame(ctx_.Arena());
      const uint8_t pixel[3] = {};
      uint8_t result[3];
      const ColorSpaceRecord record = ResolveColorSpace(ctx_, space, {}, context);
      record.space->MakeByteConverter(*context.GetDisplayColorSpace(), RenderingIntent::Perceptual)
          .ConvertSpan(result, pixel, 1);
    }
  });
  EXPECT_GT(failures, 100u);
}

}  // namespace
}  // namespace qv::pdf::pdfcolor
