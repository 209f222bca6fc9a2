/*
 * Works out the flags, stem width, x-height and slant that a substitute font is fitted to. Without
 * a dictionary the font's name alone decides, and a dictionary with Flags is read alone. One
 * without Flags is read with the guess from the name filling its gaps. Measures recognized as
 * placeholders are then dropped.
 */
#include "pdf/text/substitute_descriptor.h"

#include "pdf/text/base_font_name.h"

namespace qv::pdf::text {
namespace {

constexpr Fixed16_16 kDefaultStemV = 130_fx;
constexpr uint16_t kUnknown = 0;
constexpr uint16_t kBoldStemV = 140;
constexpr int32_t kLightestBoldWeight = 600;
constexpr uint16_t kPlaceholderXHeight = 250;

/// Some word processors measure neither: every font gets the same XHeight, and a tenth of its average width
/// for a StemV. Fitted to those, lowercase letters would be faint and half their height.
bool HasPlaceholders(const fonts::FontDescriptor& read, const store::Object& average_width) {
  // The division drops the remainder, as flooring StemV did: an AvgWidth of 441 matches a StemV of
  // 44 or 44.1. An absent AvgWidth never matches.
  return read.x_height == kPlaceholderXHeight && average_width.IsInteger() &&
         read.stem_v == average_width.AsInteger() / 10;
}

bool IsBold(const store::Object& weight) {
  return weight.IsInteger() && weight.AsInteger() >= kLightestBoldWeight;
}

}  // namespace

fonts::FontDescriptor ReadSubstituteDescriptor(const store::Dictionary& descriptor,
                                               const std::optional<fonts::FontDescriptor>& guessed) {
  const Fixed16_16 stem_v = guessed ? Fixed16_16::FromInt(guessed->stem_v) : kDefaultStemV;
  const Fixed16_16 x_height = guessed ? Fixed16_16::FromInt(guessed->x_height) : 0_fx;
  const Fixed16_16 italic_angle = guessed ? Fixed16_16::FromInt(guessed->italic_angle) : 0_fx;
  // A guess replaces the flags unread, so Flags are required only without one. A positive
  // ItalicAngle becomes 0, and -12.5 floors to -13.
  fonts::FontDescriptor read = {
      .flags = guessed ? guessed->flags : static_cast<uint32_t>(descriptor.GetInteger("Flags")),
      .stem_v = static_cast<uint16_t>(descriptor.GetFixedOr("StemV", stem_v).Floor()),
      .x_height = static_cast<uint16_t>(descriptor.GetFixedOr("XHeight", x_height).Floor()),
      .italic_angle =
          static_cast<int16_t>(std::min(descriptor.GetFixedOr("ItalicAngle", italic_angle).Floor(), 0))};
  if (HasPlaceholders(read, descriptor.Get("AvgWidth"))) {
    // The weight is the remaining hint of boldness: 700 gives 140, while 500 or no FontWeight
    // leaves the stem unknown.
    read.stem_v = IsBold(descriptor.Get("FontWeight")) ? kBoldStemV : kUnknown;
    read.x_height = kUnknown;
  }
  return read;
}

fonts::FontDescriptor DescribeSubstitute(const Optional<store::Dictionary>& descriptor,
                                         std::string_view base_font) {
  if (!descriptor) return GuessDescriptor(base_font);
  if (descriptor->Has("Flags")) return ReadSubstituteDescriptor(*descriptor);
  return ReadSubstituteDescriptor(*descriptor, GuessDescriptor(base_font));
}

}  // namespace qv::pdf::text
