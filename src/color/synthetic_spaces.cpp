/*
 * Builds ICC colour spaces in memory: each builder makes a space that has only a header, then
 * fills in its tags. Gray gets one curve, RGB three colorants and three curves, Lab a table with
 * curves on two channels. RGB numbers may first be adapted to another white, which rewrites them
 * before the header or the curves read them.
 */
#include "color/synthetic_spaces.h"

#include "color/grid.h"

namespace qv::color {
namespace {

using namespace color_detail;

constexpr uint32_t kProfileVersion = 0x02100000;
constexpr Tristimulus kAdaptationTarget = RawTristimulus(63189, 65536, 54060);

ICCColorSpaceRef MakeSpace(AppContext& ctx, SpaceSignature data_space, SpaceSignature pcs,
                           const Tristimulus& white) {
  return New<ICCColorSpace>(ctx, ICCHeader{kProfileVersion, DeviceClass::ColorSpace, data_space, pcs, white});
}

/// (1 - black) x^gamma + black.
CurveRef MakeToneCurve(AppContext& ctx, Fixed16_16 gamma, Fixed16_16 black) {
  if (black == 0_fx) return New<ICCTagTRC>(ctx, ICCTagTRC::Kind::Gamma, CurveParameters{gamma});
  // Checked before the division by gamma below.
  Require(ctx, black > 0_fx && black <= 1_fx && gamma != 0_fx);
  // The factor sits inside the power, so its root is taken here. With gamma 2 and black 0.19, a is
  // 0.9, and an input of 1 gives 0.81 + 0.19 = 1.
  const CurveParameters parameters = {.g = gamma, .a = FixedPow(1_fx - black, 1_fx / gamma), .c = black};
  return New<ICCTagTRC>(ctx, ICCTagTRC::Kind::Parametric2, parameters);
}

/// Afterwards the black is no longer XYZ but the linear level of each channel.
void AdaptToD50(AppContext& ctx, CalRGBParameters& parameters) {
  const std::optional<ColorMatrix> adaptation = BradfordAdaptToD50(parameters.white, kAdaptationTarget);
  Require(ctx, adaptation.has_value());
  auto& [red, green, blue] = parameters.colorants;
  for (Tristimulus* color : {&red, &green, &blue, &parameters.black}) *color = adaptation->Apply(*color);
  const std::optional<ColorMatrix> to_rgb = ColorMatrix::FromColumns(red, green, blue).Inverse();
  Require(ctx, to_rgb.has_value());
  // The colorants are adapted by now, as the black is, so both share one white. A black of a tenth
  // of the red colorant becomes (0.1, 0, 0).
  parameters.black = to_rgb->Apply(parameters.black);
  parameters.white = kAdaptationTarget;
}

CurveRef MakeChromaLimit(AppContext& ctx, const ComponentRange& range) {
  const ComponentRange encoded = {im::ClampToUnit(EncodeChroma(range.min)),
                                  im::ClampToUnit(EncodeChroma(range.max))};
  const TableRef table = New<ICCTableData>(ctx, kByteCurveSize);
  const std::span<Fixed16_16> entries = table->Values();
  for (size_t i = 0; i < kByteCurveSize; ++i) entries[i] = encoded.Clamp(GridPosition(i, kByteCurveSize));
  return New<ICCTagTRC>(ctx, table);
}

}  // namespace

ICCColorSpaceRef MakeCalGrayColorSpace(AppContext& ctx, const Tristimulus& white, const Tristimulus& black,
                                       Fixed16_16 gamma) {
  ICCColorSpaceRef space = MakeSpace(ctx, SpaceSignature::Gray, SpaceSignature::XYZ, white);
  space->Tags().gray_curve = MakeToneCurve(ctx, gamma, black[0]);
  return space;
}

ICCColorSpaceRef MakeCalRGBColorSpace(AppContext& ctx, CalRGBParameters parameters) {
  if (parameters.adapt_to_d50) AdaptToD50(ctx, parameters);
  ICCColorSpaceRef space = MakeSpace(ctx, SpaceSignature::RGB, SpaceSignature::XYZ, parameters.white);
  for (size_t i = 0; i < 3; ++i) {
    space->Tags().colorants[i] = parameters.colorants[i];
    space->Tags().rgb_curves[i] = MakeToneCurve(ctx, parameters.gammas[i], parameters.black[i]);
  }
  return space;
}

ICCColorSpaceRef MakeLabColorSpace(AppContext& ctx, const Tristimulus& white, const LabRanges& ranges) {
  ICCColorSpaceRef space = MakeSpace(ctx, SpaceSignature::Lab, SpaceSignature::Lab, white);
  space->SetRanges(ranges);
  const LutRef lut = New<ICCTagLut>(ctx, ICCTagLut::Type::Internal);
  lut->shape = {.inputs = 3, .outputs = 3};
  // Range is read back from the space, so SetRanges must come first. Channel 0 gets no limit.
  for (const size_t chroma : {1, 2}) lut->input_curves[chroma] = MakeChromaLimit(ctx, space->Range(chroma));
  // Both directions share one table, since limiting a value twice changes nothing more.
  space->Tags().to_pcs[0] = space->Tags().from_pcs[0] = lut;
  return space;
}

ICCColorSpaceRef GetDefaultLabColorSpace(AppContext& ctx) {
  return MakeLabColorSpace(ctx, kD50White, kDefaultLabRanges);
}

}  // namespace qv::color
