/*
 * Appends the steps of one profile to a chain, in either direction, through one of three builders:
 * for a table, for colorants with curves, or for a gray curve. Steps run in the order they are
 * appended, so a builder's order is its arithmetic. Tables scale Lab and XYZ differently from the
 * engine, and BuildLutSteps puts the conversions around them. SharesDeviceValues appends nothing;
 * it tells the caller when both halves can be left out.
 */
#include "color/profile_steps.h"

#include <algorithm>

#include "color/curve_steps.h"
#include "runtime/errors.h"

namespace qv::color::color_detail {
namespace {

constexpr size_t kPerceptualLut = 0;
constexpr size_t kColorimetricLut = 1;
constexpr size_t kSaturationLut = 2;

constexpr Fixed16_16 kColorantSnapTolerance = Fixed16_16::FromRaw(1310);  // 2%

/// Profiles store a gamma with eight fraction bits.
constexpr Fixed16_16 kGammaResolution = Fixed16_16::FromRaw(0x100);

// In 8-bit and 16-bit tables the top of each Lab axis is 0xFF00, and in every table an XYZ of 1.0 is 0x8000.
constexpr ColorMatrix kLabIntoLut8 = ColorMatrix::Diagonal(RawTristimulus(0x10000, 0x10101, 0x10101));
constexpr ColorMatrix kLabIntoLut16 = ColorMatrix::Diagonal(RawTristimulus(0xFF00, 0x10001, 0x10001));
// Brings 0xFF00 of 0xFFFF, about 0.9961, back to 1.0.
constexpr ColorMatrix kLabOutOfLut = ColorMatrix::Scaling(Fixed16_16::FromRaw(0x10101));
// Takes 1.0 to about 0.5, which is 0x8000 of 0xFFFF; the matrix below doubles it again.
constexpr ColorMatrix kXYZIntoLut = ColorMatrix::Scaling(Fixed16_16::FromRaw(0x8001));
constexpr ColorMatrix kXYZOutOfLut = ColorMatrix::Scaling(Fixed16_16::FromRaw(2 * 0xFFFF));

size_t LutIndex(RenderingIntent intent) {
  switch (intent) {
    case RenderingIntent::Perceptual: return kPerceptualLut;
    case RenderingIntent::Saturation: return kSaturationLut;
    // The absolute colorimetric intent lands here too; what sets it apart is the scaling by media
    // whites between the two halves.
    default: return kColorimetricLut;
  }
}

void AppendCurves(StepChain& chain, CurveSense sense, std::span<const CurveRef> curves) {
  for (size_t channel = 0; channel < curves.size(); ++channel) {
    // A null curve leaves its channel unchanged.
    if (curves[channel]) MakeCurveStep(chain, sense, *curves[channel], channel);
  }
}

/// The tag's own stages. It describes its direction itself, so nothing in it is inverted.
void AppendLutStages(StepChain& chain, const ICCTagLut& lut, Interpolation interpolation) {
  AppendCurves(chain, CurveSense::AsStored, lut.input_curves);
  // The matrix and the middle curves sit on the connection space's side of the table: before it in
  // BToA, after it in AToB.
  if (lut.type == ICCTagLut::Type::BToA) {
    chain.AppendMatrix(lut.matrix);
    AppendCurves(chain, CurveSense::AsStored, lut.middle_curves);
  }
  if (lut.clut) MakeMDTableStep(chain, lut.clut, lut.shape, interpolation);
  if (lut.type == ICCTagLut::Type::AToB) {
    AppendCurves(chain, CurveSense::AsStored, lut.middle_curves);
    chain.AppendMatrix(lut.matrix);
  }
  AppendCurves(chain, CurveSense::AsStored, lut.output_curves);
}

void BuildLutSteps(StepChain& chain, Direction direction, const ICCHeader& header, const ICCTagLut& lut,
                   Interpolation interpolation) {
  AppContext& ctx = chain.Context();
  const bool to_pcs = direction == Direction::ToPCS;
  const SpaceSignature input = to_pcs ? header.data_space : header.pcs;
  const SpaceSignature output = to_pcs ? header.pcs : header.data_space;
  // The header and the table are separate data in the profile, so their channel counts must be
  // checked against each other before any step relies on them.
  Require(ctx,
          ChannelCount(ctx, input) == lut.shape.inputs && ChannelCount(ctx, output) == lut.shape.outputs);
  const bool lut8 = lut.type == ICCTagLut::Type::Lut8;
  const bool rescales_lab = lut8 || lut.type == ICCTagLut::Type::Lut16;

  // XYZ can also be the data space, whose values are not rescaled; hence the test of direction
  // here and at the output.
  if (input == SpaceSignature::XYZ && !to_pcs) chain.AppendMatrix(kXYZIntoLut);
  // Follows the rescaling, so this matrix works on XYZ as the table encodes it. For other inputs a
  // four-stage table's matrix is ignored.
  if (input == SpaceSignature::XYZ && lut.IsFourStage()) chain.AppendMatrix(lut.matrix);
  if (input == SpaceSignature::Lab && rescales_lab) chain.AppendMatrix(lut8 ? kLabIntoLut8 : kLabIntoLut16);
  AppendLutStages(chain, lut, interpolation);
  if (output == SpaceSignature::Lab && rescales_lab) chain.AppendMatrix(kLabOutOfLut);
  if (output == SpaceSignature::XYZ && to_pcs) chain.AppendMatrix(kXYZOutOfLut);
}

ColorMatrix ColorantMatrix(const ICCTags& tags) {
  return ColorMatrix::FromColumns(*tags.colorants[0], *tags.colorants[1], *tags.colorants[2]);
}

void BuildMatrixTRCSteps(StepChain& chain, Direction direction, const ICCHeader& header,
                         const ICCTags& tags) {
  ColorMatrix colorants = ColorantMatrix(tags);
  // Colorants that do not snap within the tolerance are used as stored. Both directions start from
  // the same matrix, which keeps them inverse to each other.
  colorants = colorants.Snap(header.illuminant, kColorantSnapTolerance).value_or(colorants);
  if (direction == Direction::ToPCS) {
    AppendCurves(chain, CurveSense::AsStored, tags.rgb_curves);
    chain.AppendMatrix(colorants);
    return;
  }
  // Colorants that are linearly dependent, such as two equal columns, have no inverse. They are
  // refused only in this direction.
  const std::optional<ColorMatrix> inverse = colorants.Inverse();
  Require(chain.Context(), inverse.has_value());
  chain.AppendMatrix(*inverse);
  AppendCurves(chain, CurveSense::Inverted, tags.rgb_curves);
  // Colours outside the profile's gamut leave the inverse matrix below 0 or above 1.
  chain.Append<ICCStepClamp>();
}

void BuildGrayTRCSteps(StepChain& chain, Direction direction, const ICCHeader& header,
                       const ICCTagTRC& curve) {
  const bool lab = header.pcs == SpaceSignature::Lab;
  ColorMatrix matrix;
  if (lab) matrix.rows[0][0] = 1_fx;
  if (direction == Direction::ToPCS) {
    if (lab) {
      // An encoded 0.5 decodes to 0.5 * 255 - 128 = -0.5, within one unit of neutral, while the
      // curve's output serves as L*.
      matrix.offset = {0_fx, 0.5_fx, 0.5_fx};
    } else {
      // Gray scales the illuminant, so 0.5 after the curve gives half of each of its components.
      matrix = ColorMatrix::FromColumns(header.illuminant, {}, {});
    }
    MakeCurveStep(chain, CurveSense::AsStored, curve, 0);
    chain.AppendMatrix(matrix);
    return;
  }
  // Dividing by the white's Y undoes the scaling by the illuminant; the test keeps 0 from being
  // the divisor.
  if (!lab && header.illuminant[1] != 0_fx) matrix.rows[0][1] = 1_fx / header.illuminant[1];
  chain.AppendMatrix(matrix);
  MakeCurveStep(chain, CurveSense::Inverted, curve, 0);
}

// Only pure gammas can match; any other kind of curve sends the pair through the full transform.
// The tolerance is 1/256, so 2.2 equals 2.1992, the nearest value with eight fraction bits.
bool HaveSameGamma(const ICCTagTRC& a, const ICCTagTRC& b) {
  return a.kind == ICCTagTRC::Kind::Gamma && b.kind == ICCTagTRC::Kind::Gamma && a.parameters.g > 0_fx &&
         b.parameters.g > 0_fx && Abs(a.parameters.g - b.parameters.g) < kGammaResolution;
}

// A table would take precedence over the curves in at least one intent, so a profile that has any
// is ruled out.
bool UsesCurvesOnly(const ICCColorSpace& profile) {
  return profile.Header().IsUsable() && profile.Header().pcs == SpaceSignature::XYZ &&
         !HasAny(profile.Tags().to_pcs) && !HasAny(profile.Tags().from_pcs);
}

}  // namespace

bool SharesDeviceValues(const ICCColorSpace& source, const ICCColorSpace& target) {
  const ICCTags& from = source.Tags();
  const ICCTags& to = target.Tags();
  const Tristimulus& illuminant = target.Header().illuminant;
  // Different illuminants would need a scaling between the halves, which would then no longer
  // cancel.
  if (!UsesCurvesOnly(source) || !UsesCurvesOnly(target) || source.Header().illuminant != illuminant ||
      target.Header().data_space != SpaceSignature::RGB || !to.HasMatrixAndCurves()) {
    return false;
  }
  if (source.Header().data_space == SpaceSignature::Gray) {
    // Equal amounts of red, green and blue must make the illuminant's colour, and all three curves
    // must match the gray one; only then is gray g the same as RGB g, g, g.
    return from.gray_curve && ColorantMatrix(to).Snap(illuminant, kColorantSnapTolerance) &&
           std::ranges::all_of(to.rgb_curves,
                               [&](const CurveRef& c) { return HaveSameGamma(*from.gray_curve, *c); });
  }
  return source.Header().data_space == SpaceSignature::RGB && from.HasMatrixAndCurves() &&
         from.colorants == to.colorants &&
         std::ranges::equal(from.rgb_curves, to.rgb_curves,
                            [](const CurveRef& a, const CurveRef& b) { return HaveSameGamma(*a, *b); });
}

void BuildProfileSteps(StepChain& chain, Direction direction, const ICCColorSpace& profile,
                       RenderingIntent intent, Interpolation interpolation) {
  const ICCHeader& header = profile.Header();
  const ICCTags& tags = profile.Tags();
  Require(chain.Context(), header.IsUsable());

  const LutSet& luts = direction == Direction::ToPCS ? tags.to_pcs : tags.from_pcs;
  // A perceptual table is preferred to colorants and curves even for another intent. For the
  // perceptual intent both indexes are the same slot.
  for (const size_t index : {LutIndex(intent), kPerceptualLut}) {
    if (luts[index]) return BuildLutSteps(chain, direction, header, *luts[index], interpolation);
  }
  // The colorants are XYZ columns, so a profile that connects through Lab cannot use them.
  if (profile.ComponentCount() == 3 && header.pcs == SpaceSignature::XYZ && tags.HasMatrixAndCurves()) {
    return BuildMatrixTRCSteps(chain, direction, header, tags);
  }
  if (header.data_space == SpaceSignature::Gray && tags.gray_curve) {
    return BuildGrayTRCSteps(chain, direction, header, *tags.gray_curve);
  }
  // The perceptual slot is known to be empty by now, so only the other two are left to try.
  for (const size_t index : {kColorimetricLut, kSaturationLut}) {
    if (luts[index]) return BuildLutSteps(chain, direction, header, *luts[index], interpolation);
  }
  // Reached, for example, by a CMYK profile without a table for this direction.
  ThrowError(chain.Context(), RuntimeCode::Malformed);
}

}  // namespace qv::color::color_detail
