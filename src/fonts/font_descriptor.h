// What a substitute font is fitted to: the flags and the measures of a font descriptor.
#pragma once

#include <cstdint>

namespace qv::fonts {

/// The bits of a PDF font descriptor's Flags.
enum FontFlags : uint32_t {
  kFixedPitch = 1 << 0,
  kSerif = 1 << 1,
  kNonsymbolic = 1 << 5,
  kItalic = 1 << 6,
  kAllCap = 1 << 16,
  kSmallCap = 1 << 17,
  kForceBold = 1 << 18,
};

/// What a substitute is fitted to. Lengths are in thousandths of the em, and 0 when they are not known.
struct FontDescriptor {
  uint32_t flags;
  uint16_t stem_v;
  uint16_t x_height;
  int16_t italic_angle;  ///< In degrees; negative leans to the right.
};

}  // namespace qv::fonts
