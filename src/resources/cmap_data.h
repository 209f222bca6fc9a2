// The CMaps built in, packed and compiled, which the generators in resources/cmaps make.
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

/// Where the images of a packed CMap, as `CMapCharCodeMap::WriteImage` writes them, lie in `CompiledCMaps`:
/// in words, for each `CMapMode`. The generator in resources/cmaps compiles them with the parser of
/// src/pdf/cmap, so that the program's build reads their text and the program need not. A map is compiled in
/// the mode that its use asks for, and in the other when it reads alike in both; the "-UCS2" maps are not
/// compiled in the mode for CIDs.
struct CompiledCMapEntry {
  static constexpr uint32_t kNotCompiled = UINT32_MAX;

  uint32_t offsets[2];
};

/// In the order of `kPackedCMapDirectory`.
extern const CompiledCMapEntry kCompiledCMapDirectory[kPackedCMapCount];

/// 32-bit words: the counts of nodes and of their words in the `CodeMap::Pool` that the images share, the
/// pool's offsets and nodes, then the images.
std::span<const uint8_t> CompiledCMaps();

}  // namespace qv::resources
