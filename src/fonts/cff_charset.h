#pragma once

#include <cstdint>
#include <span>

#include "data_io/buffered_stream.h"
#include "fonts/cff_standard_data.h"
#include "runtime/vector.h"

namespace qv::fonts::parsers {

/// The SID of each glyph's name or, in a CID-keyed font, each glyph's CID.
class CFFCharset {
 public:
  /// Names no glyph until one of the next two has been called.
  explicit CFFCharset(AppContext& ctx) : ranges_(ctx) {}

  /// Reads a charset at the stream's position. Raises `Malformed`.
  void Read(data_io::BufferedStream& stream, uint32_t glyph_count);

  /// Takes ranges that are in the order of their glyphs.
  void Assign(std::span<const SidRange> ranges, uint32_t glyph_count);

  /// 0 when no glyph has the SID.
  uint32_t GlyphOf(uint32_t sid) const;

  /// One more than the largest SID.
  uint32_t SidCount() const { return ranges_.empty() ? 0 : ranges_.Back().first_sid + ranges_.Back().count; }

  /// In the order of their SIDs. They hold no glyph that the font lacks.
  std::span<const SidRange> Ranges() const { return ranges_; }

  size_t MemorySize() const { return ranges_.MemorySize(); }

 private:
  void Append(SidRange range, uint32_t glyph_count);
  void SortBySid();

  Vector<SidRange> ranges_;
};

}  // namespace qv::fonts::parsers
