// The packed CMaps built in, in `qv::resources` as the font data is; made in resources/cmaps.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fonts/cid_font_files.h"

// What the generator in resources/cmaps makes.
namespace qv::resources {

struct PackedCMapEntry {
  fonts::CIDCollection collection;
  std::string_view name;
  /// Its place in `PackedCMaps`.
  uint32_t offset;
  uint32_t length;
};

inline constexpr size_t kPackedCMapCount = 65;

/// Japan1, then GB1, then CNS1.
extern const PackedCMapEntry kPackedCMapDirectory[kPackedCMapCount];

std::span<const uint8_t> PackedCMaps();

}  // namespace qv::resources
