// The table directory of a TrueType or OpenType file, and the tags that name its tables.
#pragma once

#include <cstdint>
#include <optional>

#include "data_io/buffered_stream.h"
#include "runtime/transient_heap.h"
#include "runtime/vector.h"

namespace qv::truetype {

/// Four characters as the number that a font file holds.
constexpr uint32_t Tag(const char (&name)[5]) {
  return static_cast<uint32_t>(name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3]);
}

/// 1.0 in the version field of a file or a table.
inline constexpr uint32_t kVersion1 = 0x00010000;

/// Whether a file that starts with this number is a single TrueType or OpenType font.
constexpr bool IsSfntVersion(uint32_t version) {
  return version == kVersion1 || version == Tag("true") || version == Tag("OTTO") || version == Tag("typ1");
}

/// Where a table claims to lie in the font data.
struct SfntTable {
  uint32_t tag = 0;
  int64_t offset = 0;
  int64_t length = 0;
};

/// The table directory of a TrueType or OpenType file. Checksums are not verified.
class SfntDirectory {
 public:
  /// Reads the directory at `start`, which is 0 but in a collection of faces. Raises `Malformed` for another
  /// kind of file or a short directory.
  explicit SfntDirectory(data_io::BufferedStream& stream, int64_t start = 0);

  /// The first table with the tag.
  std::optional<SfntTable> FindTable(uint32_t tag) const;

  /// The last table with the tag.
  std::optional<SfntTable> FindLastTable(uint32_t tag) const;

  size_t MemorySize() const { return tables_.MemorySize(); }

 private:
  Vector<SfntTable> tables_;
};

/// All bytes of a table, copied into an arena. Raises `Malformed`, before it allocates, when the table runs
/// past the end of the data.
data_io::ByteSpan CopyTable(data_io::BufferedStream& stream, const SfntTable& table, TransientHeap& arena);

}  // namespace qv::truetype
