#include "color/black_point.h"

#include <algorithm>
#include <array>
#include <span>

#include "color/grid.h"
#include "color/icc_transform.h"
#include "color/synthetic_spaces.h"

namespace qv::color::color_detail {
namespace {

constexpr Fixed16_16 kNeutral = 0.5_fx;
constexpr Fixed16_16 kLightestBlack = 0.5_fx;
constexpr Tristimulus kLabBlack = {0_fx, kNeutral, kNeutral};

/// The lightness that comes back for each of evenly spaced lightnesses.
using Ramp = std::array<Fixed16_16, 256>;

/// The part of a ramp's rise, from 0 to 1.0, that the curve is fitted to.
struct Window {
  Fixed16_16 low;
  Fixed16_16 high;
};
constexpr Window kColorimetricWindow = {0.1_fx, 0.5_fx};
constexpr Window kPerceptualWindow = {0.03_fx, 0.25_fx};

constexpr Fixed16_16 kShadowsEnd = 0.2_fx;
constexpr Fixed16_16 kStraightTolerance = 0.04_fx;

/// Transforms between a profile and Lab that leave black points alone.
class LabBridge {
 public:
  LabBridge(AppContext& ctx, ICCColorSpace& profile)
      : ctx_(ctx), profile_(profile), lab_(GetDefaultLabColorSpace(ctx)) {}

  TransformRef ToLab(RenderingIntent intent) const { return Make(profile_, *lab_, intent); }
  TransformRef FromLab(RenderingIntent intent) const { return Make(*lab_, profile_, intent); }

 private:
  TransformRef Make(ICCColorSpace& source, ICCColorSpace& target, RenderingIntent intent) const {
    return New<ICCColorConverterImpl>(ctx_, source, target, intent, BlackPoints::Ignore);
  }

  AppContext& ctx_;
  ICCColorSpace& profile_;
  ICCColorSpaceRef lab_;
};

/// The darker of a space's two extremes, in Lab, after one transform or two.
Tristimulus ProbeBlackPoint(const ICCColorConverterImpl& first,
                            const ICCColorConverterImpl* second = nullptr) {
  ChannelValues black;
  ChannelValues white;
  switch (first.SourceSpace()) {
    case SpaceSignature::CMYK: black.fill(1_fx); break;
    case SpaceSignature::Gray:
    case SpaceSignature::RGB:
    case SpaceSignature::XYZ: white = {1_fx, 1_fx, 1_fx}; break;
    case SpaceSignature::Lab:
    case SpaceSignature::YCbCr:
      black = {0_fx, kNeutral, kNeutral};
      white = {1_fx, kNeutral, kNeutral};
      break;
    default: return kLabBlack;
  }
  for (ChannelValues* values : {&black, &white}) {
    first.Evaluate(*values);
    if (second) second->Evaluate(*values);
  }
  Tristimulus lab = FirstThree(black[0] < white[0] ? black : white);
  if (first.SourceSpace() == SpaceSignature::CMYK) lab[1] = lab[2] = kNeutral;
  lab[0] = std::min(lab[0], kLightestBlack);
  return lab;
}

/// A press cannot take all four inks at full strength, so its black is the one that it chooses for Lab's.
Tristimulus ProbeInkLimitedBlack(const LabBridge& bridge, const ICCColorConverterImpl& to_lab) {
  return ProbeBlackPoint(*bridge.FromLab(RenderingIntent::Perceptual), &to_lab);
}

/// Sends the line from `black` to white to the device and back.
Ramp RoundTrip(const ICCColorConverterImpl& from_lab, const ICCColorConverterImpl& to_lab,
               const Tristimulus& black) {
  const auto slope = [&](Fixed16_16 chroma) {
    return std::clamp((chroma - kNeutral) / (1_fx - black[0]), -kNeutral, kNeutral);
  };
  const Fixed16_16 a_slope = slope(black[1]);
  const Fixed16_16 b_slope = slope(black[2]);
  Ramp ramp;
  for (size_t k = 0; k < ramp.size(); ++k) {
    const Fixed16_16 lightness = GridPosition(k, ramp.size());
    const Fixed16_16 darkness = 1_fx - lightness;
    ChannelValues values = {lightness, a_slope * darkness + kNeutral, b_slope * darkness + kNeutral};
    from_lab.Evaluate(values);
    to_lab.Evaluate(values);
    ramp[k] = values[0];
  }
  return ramp;
}

bool IsStraightAboveShadows(const Ramp& ramp) {
  const Fixed16_16 shadows_end = ramp.front() + kShadowsEnd * (ramp.back() - ramp.front());
  for (size_t k = 0; k < ramp.size(); ++k) {
    const Fixed16_16 sent = GridPosition(k, ramp.size());
    if (sent > shadows_end && Abs(sent - ramp[k]) > kStraightTolerance) return false;
  }
  return true;
}

/// The coefficients of u², u and 1 in the least-squares parabola through at least three values, which stand
/// at even steps of u from -1 to 1. On any narrower interval 16.16 could not solve the normal equations.
std::optional<Tristimulus> FitParabola(std::span<const Fixed16_16> values) {
  ColorMatrix normal;
  Tristimulus moments;
  for (size_t k = 0; k < values.size(); ++k) {
    const Fixed16_16 u = GridPosition(k, values.size()) * 2 - 1_fx;
    const std::array powers = {u * u * u * u, u * u * u, u * u, u, 1_fx};
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j) normal.rows[i][j] += powers[i + j];
      moments[i] += values[k] * powers[i + 2];
    }
  }
  const ColorMatrix mean = ColorMatrix::Scaling(1_fx / static_cast<int32_t>(values.size()));
  const std::optional<ColorMatrix> inverse = Product(mean, normal)->Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(mean.Apply(moments));
}

/// Where the parabola rises through 0, in the form that stays accurate as it becomes a line.
std::optional<Fixed16_16> RisingRoot(const Tristimulus& parabola) {
  const auto [a, b, c] = parabola;
  const Fixed16_16 discriminant = b * b - a * c * 4;
  if (discriminant <= 0_fx) return std::nullopt;
  return -c * 2 / (b + FixedSqrt(discriminant));
}

/// The lightness at which the window of a rising ramp, continued downwards, meets the ramp's floor.
Fixed16_16 ExtrapolateToFloor(const Ramp& ramp, Window window) {
  Ramp rise;
  std::ranges::transform(ramp, rise.begin(),
                         [&](Fixed16_16 y) { return (y - ramp.front()) / (ramp.back() - ramp.front()); });
  const auto index_of = [&](Fixed16_16 level) -> size_t {
    return std::find_if(rise.begin() + 1, rise.end() - 1, [&](Fixed16_16 y) { return y >= level; }) -
           rise.begin();
  };
  const size_t first = index_of(window.low);
  const size_t end = index_of(window.high);
  if (end - first < 3) return 0_fx;
  const std::optional<Tristimulus> parabola = FitParabola(std::span(rise).subspan(first, end - first));
  const std::optional<Fixed16_16> root = parabola ? RisingRoot(*parabola) : std::nullopt;
  if (!root) return 0_fx;
  const Fixed16_16 low = GridPosition(first, ramp.size());
  const Fixed16_16 high = GridPosition(end - 1, ramp.size());
  return std::clamp((low + high + *root * (high - low)) / 2, 0_fx, kLightestBlack);
}

Fixed16_16 EstimateBlackPointByRoundTrip(const ICCColorConverterImpl& from_lab,
                                         const ICCColorConverterImpl& to_lab, const Tristimulus& estimate,
                                         RenderingIntent intent) {
  Ramp ramp = RoundTrip(from_lab, to_lab, estimate);
  if (ramp.front() >= ramp.back()) return 0_fx;
  for (size_t k = ramp.size() - 1; k-- > 0;) ramp[k] = std::min(ramp[k], ramp[k + 1]);

  const bool colorimetric = intent == RenderingIntent::RelativeColorimetric;
  if (colorimetric && IsStraightAboveShadows(ramp)) return estimate[0];
  return ExtrapolateToFloor(ramp, colorimetric ? kColorimetricWindow : kPerceptualWindow);
}

}  // namespace

Fixed16_16 SourceBlackPoint(AppContext& ctx, ICCColorSpace& profile, RenderingIntent intent) {
  const LabBridge bridge(ctx, profile);
  const TransformRef to_lab = bridge.ToLab(intent);
  const bool is_press = profile.IsSubtractive() && HasAny(profile.Tags().from_pcs);
  return (is_press ? ProbeInkLimitedBlack(bridge, *to_lab) : ProbeBlackPoint(*to_lab))[0];
}

Fixed16_16 DestinationBlackPoint(AppContext& ctx, ICCColorSpace& profile, RenderingIntent intent) {
  const SpaceSignature space = profile.Header().data_space;
  const bool has_tables = HasAny(profile.Tags().to_pcs) && HasAny(profile.Tags().from_pcs);
  const bool takes_round_trip =
      space == SpaceSignature::CMYK ||
      (has_tables && (space == SpaceSignature::Gray || space == SpaceSignature::RGB));
  if (!takes_round_trip) {
    return intent == RenderingIntent::AbsoluteColorimetric ? 0_fx : SourceBlackPoint(ctx, profile, intent);
  }

  const LabBridge bridge(ctx, profile);
  const TransformRef to_lab = bridge.ToLab(RenderingIntent::RelativeColorimetric);
  Tristimulus estimate = kLabBlack;
  if (intent == RenderingIntent::RelativeColorimetric) {
    if (space == SpaceSignature::CMYK) estimate = ProbeInkLimitedBlack(bridge, *to_lab);
    if (space == SpaceSignature::RGB) estimate = ProbeBlackPoint(*to_lab);
  }
  return EstimateBlackPointByRoundTrip(*bridge.FromLab(intent), *to_lab, estimate, intent);
}

}  // namespace qv::color::color_detail
