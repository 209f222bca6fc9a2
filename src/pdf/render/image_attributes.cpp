/*
 * Builds an ImageAttributes from an image's dictionary and later applies its decode ranges to
 * samples. ReadImageAttributes settles role, size, stencil flag, bits and colour space first,
 * because the Decode and Mask arrays are measured against them. Decode numbers are brought to the
 * scale of the unpacked samples once, here, and DecodeSample then interpolates between the two
 * ends. Ranges that would change nothing become an empty span.
 */
#include "pdf/render/image_attributes.h"

#include <algorithm>
#include <climits>

#include "pdf/pdfcolor/color_space_factory.h"

namespace qv::pdf::render {
namespace {

constexpr int32_t kMaxImageSide = 1 << 20;
constexpr DecodeRange kWholeScale = {0, UINT8_MAX};
constexpr DecodeRange kInvertedScale = {UINT8_MAX, 0};

// A side of zero or less fails `Require`, so both sides end up within 1 to 1048576.
int32_t ReadSide(const store::Object& entry) {
  const int32_t side = entry.AsInteger();
  Require(entry.Context(), side > 0);
  if (side > kMaxImageSide) ThrowError(entry.Context(), RuntimeCode::LimitExceeded);
  return side;
}

MaskKind ReadMaskKind(const store::Dictionary& image) {
  // Writers say /SMask /None for no soft mask.
  if (image.Get("SMask").IsDictionary()) return MaskKind::Soft;
  const store::Object mask = image.Get("Mask");
  if (mask.IsNull()) return MaskKind::None;
  // Any Mask that is neither null nor an array counts as a stencil. A dictionary in SMask has
  // already won over it.
  return mask.IsArray() ? MaskKind::ColorKey : MaskKind::Stencil;
}

/// Where a number of the Decode array lies on the scale of bytes.
double OnByteScale(const ImageAttributes& image, size_t component, Fixed16_16 number) {
  const double value = number.ToDouble();
  // Turned round so that 255 means paint: 0 becomes 255, and 1 becomes 0.
  if (image.is_stencil) return (1 - value) * UINT8_MAX;
  if (image.IsRaw()) return value;
  const color::ComponentRange range = image.color_space.space->Range(component);
  const double extent = range.max.ToDouble() - range.min.ToDouble();
  // In a range of -128 to 127, the number 0 gives 128 / 255 * 255 = 128. A range without extent
  // would divide by zero.
  return extent == 0 ? 0 : (value - range.min.ToDouble()) / extent * UINT8_MAX;
}

/// Writers put [0 1 ...] where they mean the default, whatever the colour space.
bool IsUnitDecode(const store::Array& numbers, size_t components) {
  for (size_t i = 0; i < components; ++i) {
    if (numbers.GetFixed(2 * i) != 0_fx || numbers.GetFixed(2 * i + 1) != 1_fx) return false;
  }
  return true;
}

std::span<const DecodeRange> ReadDecode(const ImageAttributes& image, const store::Object& entry) {
  if (entry.IsNull() || IsUnitDecode(entry.AsArray(), image.components)) {
    // For a stencil [0 1] is not neutral: `OnByteScale` would make it 255 to 0, hence the one
    // inverted range.
    return {&kInvertedScale, image.is_stencil ? 1u : 0u};
  }
  const store::Array numbers(entry);
  const std::span<DecodeRange> ranges = entry.Context().Arena().NewArray<DecodeRange>(image.components);
  for (size_t i = 0; i < ranges.size(); ++i) {
    ranges[i] = {OnByteScale(image, i, numbers.GetFixed(2 * i)),
                 OnByteScale(image, i, numbers.GetFixed(2 * i + 1))};
  }
  // Raw samples end lower: [0 15] changes nothing in a 4-bit Indexed image, while stretched
  // samples need 0 to 255.
  const DecodeRange unchanged = {0, static_cast<double>(image.MaxUnpackedSample())};
  if (std::ranges::count(ranges, unchanged) == image.components) return {};
  return ranges;
}

std::span<const ColorKeyRange> ReadColorKey(const ImageAttributes& image, const store::Array& numbers) {
  AppContext& ctx = numbers.Context();
  const std::span<ColorKeyRange> ranges = ctx.Arena().NewArray<ColorKeyRange>(image.components);
  Require(ctx, numbers.Size() == 2 * ranges.size());
  // Samples stay raw in the ColorKey role, so the limits must be on their scale: at 16 bits, 4660
  // becomes 4660 >> 8 = 18.
  const auto limit = [&](size_t index) {
    const store::Object number = numbers.Get(index);
    const int32_t value = number.IsReal() ? number.AsFixed().Round() : number.AsSaturatedInteger();
    // Only the high byte of a wider sample is unpacked.
    return value >> std::max(0, image.bits_per_component - CHAR_BIT);
  };
  for (size_t i = 0; i < ranges.size(); ++i) ranges[i] = {limit(2 * i), limit(2 * i + 1)};
  return ranges;
}

}  // namespace

int32_t ImageAttributes::MaxUnpackedSample() const {
  return IsRaw() && bits_per_component < CHAR_BIT ? (1 << bits_per_component) - 1 : UINT8_MAX;
}

bool ImageAttributes::IsInverted() const {
  // An empty `decode` has no matches, so it does not count as inverted.
  return !IsRaw() && std::ranges::count(decode, kInvertedScale) == components;
}

uint8_t ImageAttributes::DecodeSample(size_t component, int32_t sample) const {
  if (decode.empty()) return static_cast<uint8_t>(sample);
  const auto [first, last] = decode[component];
  // With the range 15 to 0 on raw 4-bit samples, 3 becomes 15 - 15 * 3 / 15 = 12. The ends may lie
  // outside a byte, so the clamp must precede the cast; adding 0.5 rounds to the nearest.
  const double value = first + (last - first) * sample / MaxUnpackedSample();
  return static_cast<uint8_t>(std::clamp(value, kWholeScale.first, kWholeScale.last) + 0.5);
}

ImageAttributes ReadImageAttributes(const store::Dictionary& dictionary, content::ImageSource source,
                                    ImageRole role, const ColorScope& scope) {
  AppContext& ctx = dictionary.Context();
  const auto entry = [&](const content::ImageKey& key) { return FindImageKey(dictionary, key, source); };

  ImageAttributes image;
  image.role = role;
  image.width = ReadSide(entry(content::kWidthKey));
  image.height = ReadSide(entry(content::kHeightKey));
  image.is_stencil = IsImageMask(dictionary, source);
  if (!image.is_stencil) {
    image.mask_kind = ReadMaskKind(dictionary);
    image.bits_per_component = entry(content::kBitsPerComponentKey).AsInteger();
    image.color_space = pdfcolor::ResolveImageColorSpace(ctx, entry(content::kColorSpaceKey), scope.resources,
                                                         scope.spaces, image.bits_per_component);
    image.components = static_cast<int32_t>(image.color_space.ComponentCount());
  }
  // A stencil passes with its default of one component.
  Require(ctx, role != ImageRole::Mask || image.components == 1);

  // In this role `decode` stays empty, so `DecodeSample` hands samples back unchanged.
  if (role == ImageRole::ColorKey) {
    image.color_key = ReadColorKey(image, dictionary.GetArray("Mask"));
  } else {
    image.decode = ReadDecode(image, entry(content::kDecodeKey));
  }
  return image;
}

}  // namespace qv::pdf::render
