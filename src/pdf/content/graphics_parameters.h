#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/line_style.h"
#include "runtime/rendering_intent.h"
#include "runtime/wide_fixed.h"

// The values that operators and ExtGState dictionaries give to the graphics state. The operators' go through
// these checks, each of which raises `Malformed`; a dictionary leaves a line width, cap or join out of range
// unapplied instead.

namespace qv::pdf::content {

/// Which of the graphics state's two colours is meant.
enum class PaintRole : uint8_t { Fill, Stroke };

/// The spaces of the operators g, rg and k, numbered by their components.
enum class DeviceSpace : uint8_t { Gray = 1, Rgb = 3, Cmyk = 4 };

constexpr size_t ComponentCountOf(DeviceSpace space) { return static_cast<size_t>(space); }
constexpr std::string_view NameOf(DeviceSpace space) {
  if (space == DeviceSpace::Gray) return "DeviceGray";
  return space == DeviceSpace::Rgb ? "DeviceRGB" : "DeviceCMYK";
}

enum class TextRenderingMode : uint8_t {
  Fill,
  Stroke,
  FillStroke,
  Invisible,
  FillClip,
  StrokeClip,
  FillStrokeClip,
  Clip,
};

/// No lengths mean a solid line. Otherwise none is negative and one at least is positive.
struct DashPattern {
  std::span<const WideFixed> lengths;  ///< Of user space, which keep their value.
  WideFixed phase;
};

/// The enumerator with that number, which must not lie beyond `last`.
template <class Enum>
Enum CheckEnumerator(AppContext& ctx, int32_t number, Enum last) {
  Require(ctx, number >= 0 && number <= static_cast<int32_t>(last));
  return static_cast<Enum>(number);
}

inline Fixed16_16 CheckNotNegative(AppContext& ctx, Fixed16_16 number) {
  Require(ctx, number >= 0_fx);
  return number;
}

void CheckDashLengths(AppContext& ctx, std::span<const WideFixed> lengths);

/// A name that is not known means relative colorimetric.
RenderingIntent RenderingIntentFromName(std::string_view name);

}  // namespace qv::pdf::content
