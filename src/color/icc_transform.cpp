/*
 * Joins two ICC spaces into one transform: the source's steps to its connection space, a middle
 * stage, and the target's steps from there to device values. The constructor appends the first two
 * to chain_ and takes the third, a DestinationHalf, from the target, so evaluation runs chain_ and
 * then half_. Where the spaces share device values, half_ stays null and chain_ holds at most one
 * matrix. The display encoder, the row kernel and the remembered colours are made on demand.
 */
#include "color/icc_transform.h"

#include "color/black_point.h"
#include "color/lab_steps.h"
#include "color/profile_steps.h"

namespace qv::color::color_detail {
namespace {

bool ConnectsThroughLab(const ICCColorSpace& profile) { return profile.Header().pcs == SpaceSignature::Lab; }

void AppendWhiteScaling(StepChain& chain, const Tristimulus& from, const Tristimulus& to) {
  if (from != to) chain.AppendMatrix(WhiteScalingMatrix(chain.Context(), from, to));
}

/// Keeps the colour of the source's paper, instead of showing it as the target's white.
void AppendAbsoluteStage(StepChain& chain, const ICCColorSpace& source, const ICCColorSpace& target) {
  if (ConnectsThroughLab(source)) chain.Append<ICCStepLabToXYZ>(source.Header().illuminant);
  // The illuminant stands for the source's paper in the connection space and becomes its measured
  // white here; the next scaling sets that against the target's paper. With Y of 0.8 and 0.9 for
  // the two papers and 1.0 for both illuminants, source white ends at about 0.89.
  AppendWhiteScaling(chain, source.Header().illuminant, source.MediaWhite());
  AppendWhiteScaling(chain, target.MediaWhite(), target.Header().illuminant);
  if (ConnectsThroughLab(target)) chain.Append<ICCStepXYZToLab>(target.Header().illuminant);
}

/// The scaling of XYZ about `white` that takes one black point to the other.
ColorMatrix CompensationMatrix(AppContext& ctx, Fixed16_16 from_black, Fixed16_16 to_black,
                               const Tristimulus& white) {
  // Blacks arrive as encoded lightness. For 0.1 to 0, L* 10 has a luminance of about 0.0113, so
  // the scale is 1 / 0.9887, about 1.0114.
  const Fixed16_16 from_range = 1_fx - LuminanceFromLightness(DecodeLightness(from_black));
  const Fixed16_16 to_range = 1_fx - LuminanceFromLightness(DecodeLightness(to_black));
  // Must come before the division: a source black close to white leaves a range too small to
  // divide by.
  Require(ctx, !FixedDivOverflows(to_range, from_range));
  const Fixed16_16 scale = to_range / from_range;
  ColorMatrix matrix = ColorMatrix::Scaling(scale);
  // The offset holds white in place, since scale * white + (1 - scale) * white is white.
  for (size_t i = 0; i < white.size(); ++i) matrix.offset[i] = (1_fx - scale) * white[i];
  return matrix;
}

/// Takes white to white, and the one black point to the other.
void AppendRelativeStage(StepChain& chain, const ICCColorSpace& source, const ICCColorSpace& target,
                         Fixed16_16 source_black, Fixed16_16 target_black) {
  const bool compensate = source_black != target_black;
  // Lab is already relative to its white, so with equal blacks the two encodings agree as they
  // are.
  if (ConnectsThroughLab(source) && ConnectsThroughLab(target) && !compensate) return;

  // Lab is relative to whatever white it is decoded with, so the target's spares a scaling.
  const Tristimulus& white = (ConnectsThroughLab(source) ? target : source).Header().illuminant;
  if (ConnectsThroughLab(source)) chain.Append<ICCStepLabToXYZ>(white);
  if (compensate) chain.AppendMatrix(CompensationMatrix(chain.Context(), source_black, target_black, white));
  if (ConnectsThroughLab(target)) {
    chain.Append<ICCStepXYZToLab>(white);
  } else {
    // For a Lab source `white` already is the target's illuminant and nothing is added; this
    // serves XYZ to XYZ.
    AppendWhiteScaling(chain, white, target.Header().illuminant);
  }
}

}  // namespace

DestinationHalf::DestinationHalf(AppContext& ctx, const ICCColorSpace& profile, RenderingIntent intent)
    : chain_(ctx) {
  BuildProfileSteps(chain_, Direction::FromPCS, profile, intent);
}

const SharedRef<DisplayEncoder>& DestinationHalf::Encoder() {
  if (!encoder_) encoder_.Set(MakeDisplayEncoder(chain_.Context(), Steps()));
  return *encoder_;
}

ICCColorConverterImpl::ICCColorConverterImpl(AppContext& ctx, ICCColorSpace& source, ICCColorSpace& target,
                                             RenderingIntent intent, BlackPoints black_points)
    : source_space_(source.Header().data_space),
      input_(source),
      target_count_(target.ComponentCount()),
      chain_(ctx) {
  // With equal papers the absolute stage would cancel out, so such a pair may take the shortcut or
  // the relative stage.
  const bool absolute =
      intent == RenderingIntent::AbsoluteColorimetric && source.MediaWhite() != target.MediaWhite();
  // Linear light in 16.16 cannot tell the darkest levels apart, so a needless trip through it is not
  // harmless.
  if (!absolute && SharesDeviceValues(source, target)) {
    // Copies gray into all three channels: 0.4 becomes 0.4, 0.4, 0.4. RGB to RGB needs no step,
    // which leaves the transform an identity.
    if (SourceCount() == 1) chain_.AppendMatrix(ColorMatrix::FromColumns({1_fx, 1_fx, 1_fx}, {}, {}));
    return;
  }

  const bool inks_to_screen =
      source_space_ == SpaceSignature::CMYK && target.Header().data_space == SpaceSignature::RGB;
  BuildProfileSteps(chain_, Direction::ToPCS, source, intent,
                    inks_to_screen ? Interpolation::Multilinear : Interpolation::Simplex);
  if (absolute) {
    AppendAbsoluteStage(chain_, source, target);
  } else if (black_points == BlackPoints::Compensate) {
    const Fixed16_16 source_black = SourceBlackPoint(ctx, source, intent);
    AppendRelativeStage(chain_, source, target, source_black, DestinationBlackPoint(ctx, target, intent));
  } else {
    // Equal blacks switch compensation off; their value does not matter.
    AppendRelativeStage(chain_, source, target, 0_fx, 0_fx);
  }
  half_ = target.HalfFromPCS(intent);
}

ChannelValues ICCColorConverterImpl::Transform(const Fixed16_16* color) {
  constexpr uint32_t kGoldenRatio = 0x9E3779B1;
  const ChannelValues source = input_.Encode(color);
  uint32_t hash = 0;
  for (const Fixed16_16 value : source) hash = (hash + static_cast<uint32_t>(value.raw)) * kGoldenRatio;

  // The product mixes its top bits best, so these choose the slot: a shift by 28 leaves 0 to 15.
  // Colours that share a slot replace each other, and comparing the whole source keeps one from
  // getting the other's result.
  std::optional<Remembered>& entry = remembered_[hash >> (32 - kRememberedBits)];
  if (!entry || entry->source != source) {
    entry = Remembered{source, source};
    Evaluate(entry->result);
  }
  return entry->result;
}

const RowKernel* ICCColorConverterImpl::Kernel() {
  // half_ is tested before Encoder() is called through it. Kernels write three bytes per pixel,
  // hence the fixed target count.
  if (!half_ || SourceCount() < 3 || TargetCount() != 3 || !half_->Encoder()) return nullptr;
  if (!kernel_) kernel_.Set(MakeRowKernel(chain_.Context(), input_, chain_.Steps(), half_->Encoder()));
  return kernel_->Get();
}

}  // namespace qv::color::color_detail
