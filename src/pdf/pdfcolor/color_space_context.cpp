/*
 * Holds the colour spaces that pages share and builds each on first request. The display and
 * device spaces fill slots that stay for the life of the context, whereas calibrated and ICCBased
 * spaces go through caches keyed by their dictionaries. Building is left to the color library and
 * to the functions for CIE-based spaces. Image component counts take the full path through the
 * resolver, which comes back to this context for its spaces.
 */
#include "pdf/pdfcolor/color_space_context.h"

#include "color/built_in_profiles.h"
#include "color/icc_parser.h"
#include "color/synthetic_spaces.h"
#include "pdf/pdfcolor/color_space_factory.h"

namespace qv::pdf::pdfcolor {
namespace {

constexpr Fixed16_16 kDefaultGamma = 2.2_fx;

// The white is D50 already, so no adaptation is asked for.
constexpr color::CalRGBParameters kDefaultRGB = {
    .white = color::kD50White,
    .colorants = {color::RawTristimulus(28578, 14581, 912), color::RawTristimulus(25241, 46980, 6362),
                  color::RawTristimulus(9376, 3972, 46799)},
    .gammas = {kDefaultGamma, kDefaultGamma, kDefaultGamma},
    .adapt_to_d50 = false,
};

// Gray and RGB are made from parameters, and CMYK is parsed from a built-in profile.
color::ICCColorSpaceRef MakeDefaultColorSpace(AppContext& ctx, DeviceFamily family) {
  if (family == DeviceFamily::Gray)
    return color::MakeCalGrayColorSpace(ctx, color::kD50White, {}, kDefaultGamma);
  if (family == DeviceFamily::RGB) return color::MakeCalRGBColorSpace(ctx, kDefaultRGB);
  return color::ParseICCProfile(ctx, color::BuiltInCMYKProfile());
}

/// Building may yield. If another fiber fills the slot meanwhile, its space stays, since it is in use by
/// then.
template <typename Build>
const color::ICCColorSpaceRef& FillOnce(color::ICCColorSpaceRef& slot, Build build) {
  // A build that raises leaves the slot empty, so the next request tries again. The result refers
  // to the slot itself and lasts as long as the context.
  if (!slot) {
    const color::ICCColorSpaceRef built = build();
    if (!slot) slot = built;
  }
  return slot;
}

}  // namespace

ColorSpaceContext::ColorSpaceContext(AppContext& ctx) : ctx_(ctx), calibrated_(ctx), icc_based_(ctx) {}

const color::ICCColorSpaceRef& ColorSpaceContext::GetDisplayColorSpace() {
  return FillOnce(display_, [&] {
    // An empty profile from the host means that it has none to offer, and the built-in one is
    // parsed instead.
    const std::span<const uint8_t> profile = ctx_.Traits().DisplayProfile();
    return color::ParseICCProfile(ctx_, profile.empty() ? color::BuiltInDisplayProfile() : profile);
  });
}

const color::ICCColorSpaceRef& ColorSpaceContext::GetDefaultColorSpace(DeviceFamily family) {
  // The family's value is the index, so defaults_ must have a slot for each value of DeviceFamily.
  return FillOnce(defaults_[static_cast<size_t>(family)],
                  [&] { return MakeDefaultColorSpace(ctx_, family); });
}

color::ICCColorSpaceRef ColorSpaceContext::GetCalColorSpace(const store::Dictionary& dictionary,
                                                            CalFamily family, bool sixteen_bit) {
  const auto build = [&] {
    return New<ColorSpaceProxy>(ctx_, BuildCalColorSpace(dictionary, family, sixteen_bit));
  };
  // Returned by value: the caller holds a reference of its own, which a purge of the cache entry
  // does not take away.
  return calibrated_.FindOrBuild(dictionary, build)->space;
}

color::ICCColorSpaceRef ColorSpaceContext::GetICCBasedColorSpace(const store::Dictionary& stream) {
  const auto build = [&] { return New<ColorSpaceProxy>(ctx_, BuildICCBasedColorSpace(stream)); };
  return icc_based_.FindOrBuild(stream, build)->space;
}

size_t ColorSpaceContext::CountImageComponents(AppContext& ctx, const store::Object& space,
                                               const content::Resources& resources,
                                               int32_t bits_per_component) {
  // The whole space is resolved just to count, so a space that cannot be resolved raises here as
  // it would for drawing.
  return ResolveImageColorSpace(ctx, space, resources, *this, bits_per_component).ComponentCount();
}

}  // namespace qv::pdf::pdfcolor
