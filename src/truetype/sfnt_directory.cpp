/*
 * Reads the table directory of a font, finds entries by tag and copies table bytes out. The
 * constructor stores entries in file order and as the file states them. Offset and length
 * therefore stay mere claims until CopyTable tests them against the data.
 */
#include "truetype/sfnt_directory.h"

#include "runtime/errors.h"

namespace qv::truetype {

SfntDirectory::SfntDirectory(data_io::BufferedStream& stream, int64_t start) : tables_(stream.Context()) {
  constexpr size_t kSearchHintsSize = 6;
  constexpr size_t kChecksumSize = 4;

  stream.Seek(start);
  Require(stream.Context(), IsSfntVersion(stream.ReadUIntBE(4)));
  const uint16_t count = stream.ReadU16BE();
  stream.Advance(kSearchHintsSize);
  for (uint16_t i = 0; i < count; ++i) {
    const uint32_t tag = stream.ReadUIntBE(4);
    stream.Advance(kChecksumSize);
    // Braces evaluate from left to right, so the offset is read before the length, as the file has
    // them.
    tables_.PushBack({tag, stream.ReadUIntBE(4), stream.ReadUIntBE(4)});
  }
}

std::optional<SfntTable> SfntDirectory::FindTable(uint32_t tag) const {
  for (const SfntTable& table : tables_) {
    if (table.tag == tag) return table;
  }
  return std::nullopt;
}

std::optional<SfntTable> SfntDirectory::FindLastTable(uint32_t tag) const {
  std::optional<SfntTable> last;
  for (const SfntTable& table : tables_) {
    if (table.tag == tag) last = table;
  }
  return last;
}

data_io::ByteSpan CopyTable(data_io::BufferedStream& stream, const SfntTable& table, TransientHeap& arena) {
  if (table.length == 0) return {};
  // Probes the table's last byte, which exists because a length of 0 has returned above.
  stream.Seek(table.offset + table.length - 1);
  Require(stream.Context(), !stream.AtEnd());
  stream.Seek(table.offset);
  return arena.Copy(stream.Take(table.length));
}

}  // namespace qv::truetype
