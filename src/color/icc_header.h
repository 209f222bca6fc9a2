// What the engine reads of an ICC profile's header: its class, its spaces and their channels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "color/color_matrix.h"
#include "runtime/app_context.h"

namespace qv::color {

/// The engine handles no space and no table with more channels.
inline constexpr size_t kMaxICCChannels = 4;

constexpr uint32_t FourCC(const char (&code)[5]) {
  return static_cast<uint32_t>(code[0] << 24 | code[1] << 16 | code[2] << 8 | code[3]);
}

/// The classes that transforms can be built from. A header may hold any other value.
enum class DeviceClass : uint32_t {
  Input = FourCC("scnr"),
  Display = FourCC("mntr"),
  Output = FourCC("prtr"),
  ColorSpace = FourCC("spac"),
};

/// A data colour space or a profile connection space (PCS). A header may hold any other value.
enum class SpaceSignature : uint32_t {
  Gray = FourCC("GRAY"),
  RGB = FourCC("RGB "),
  CMYK = FourCC("CMYK"),
  Lab = FourCC("Lab "),
  XYZ = FourCC("XYZ "),
  YCbCr = FourCC("YCbr"),
  TwoColor = FourCC("2CLR"),
  ThreeColor = FourCC("3CLR"),
  FourColor = FourCC("4CLR"),
  FiveColor = FourCC("5CLR"),
  SixColor = FourCC("6CLR"),
  SevenColor = FourCC("7CLR"),
  EightColor = FourCC("8CLR"),
};

/// Raises Unsupported for five to eight channels, and Malformed for a space that is not listed above.
size_t ChannelCount(AppContext& ctx, SpaceSignature space);

/// What the engine uses of a profile's header.
struct ICCHeader {
  uint32_t version;
  DeviceClass device_class;
  SpaceSignature data_space;
  SpaceSignature pcs;
  Tristimulus illuminant;

  /// Whether version, class and connection space are ones that transforms can be built for.
  bool IsUsable() const;
};

}  // namespace qv::color
