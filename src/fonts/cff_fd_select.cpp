/*
 * Turns both layouts of FDSelect into ranges sorted by first glyph, where a range runs up to the
 * next one's start or to end_glyph_, so that DictionaryOf needs just one binary search.
 */
#include "fonts/cff_fd_select.h"

#include <algorithm>

#include "runtime/errors.h"

namespace qv::fonts::parsers {

void CFFFDSelect::Read(data_io::BufferedStream& stream, uint32_t glyph_count, uint32_t dictionary_count) {
  enum Format : uint8_t { kByGlyph = 0, kByRange = 3 };
  const uint8_t format = stream.ReadByte();
  Require(stream.Context(), format == kByGlyph || format == kByRange);

  const uint32_t count = format == kByRange ? stream.ReadU16BE() : glyph_count;
  end_glyph_ = format == kByRange ? stream.ReadU16BE() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Range range = {static_cast<uint16_t>(end_glyph_), stream.ReadByte()};
    end_glyph_ = format == kByRange ? stream.ReadU16BE() : i + 1;
    // An empty range is dropped before its dictionary number is checked.
    if (end_glyph_ == range.first_glyph) continue;
    Require(stream.Context(), end_glyph_ >= range.first_glyph && range.dictionary < dictionary_count);
    // Glyphs in a row with the same dictionary share one range.
    if (ranges_.empty() || ranges_.Back().dictionary != range.dictionary) ranges_.PushBack(range);
  }
}

std::optional<uint8_t> CFFFDSelect::DictionaryOf(uint32_t glyph) const {
  const auto after = std::ranges::upper_bound(ranges_, glyph, {}, &Range::first_glyph);
  if (after == ranges_.begin() || glyph >= end_glyph_) return std::nullopt;
  return after[-1].dictionary;
}

}  // namespace qv::fonts::parsers
