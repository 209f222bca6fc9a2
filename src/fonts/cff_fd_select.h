#pragma once

#include <cstdint>
#include <optional>

#include "data_io/buffered_stream.h"
#include "runtime/vector.h"

namespace qv::fonts::parsers {

/// Which font dictionary each glyph of a CID-keyed font uses.
class CFFFDSelect {
 public:
  explicit CFFFDSelect(AppContext& ctx) : ranges_(ctx) {}

  /// Reads an FDSelect at the stream's position. Raises `Malformed`.
  void Read(data_io::BufferedStream& stream, uint32_t glyph_count, uint32_t dictionary_count);

  /// Empty for a glyph that the table does not cover.
  std::optional<uint8_t> DictionaryOf(uint32_t glyph) const;

  size_t MemorySize() const { return ranges_.MemorySize(); }

 private:
  struct Range {
    uint16_t first_glyph;
    uint8_t dictionary;
  };

  Vector<Range> ranges_;
  uint32_t end_glyph_ = 0;
};

}  // namespace qv::fonts::parsers
