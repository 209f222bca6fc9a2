#include "fonts/cff_charset.h"

#include <algorithm>
#include <tuple>

#include "runtime/errors.h"

namespace qv::fonts::parsers {

void CFFCharset::Read(data_io::BufferedStream& stream, uint32_t glyph_count) {
  // The formats differ only in the size of a range's count, which is the format's number.
  const size_t count_size = stream.ReadByte();
  Require(stream.Context(), count_size <= 2);

  Append({0, 0, 1}, glyph_count);
  for (uint32_t glyph = 1; glyph < glyph_count;) {
    const SidRange range = {glyph, stream.ReadU16BE(), stream.ReadUIntBE(count_size) + 1};
    Append(range, glyph_count);
    glyph += range.count;
  }
  SortBySid();
}

void CFFCharset::Assign(std::span<const SidRange> ranges, uint32_t glyph_count) {
  for (const SidRange& range : ranges) Append(range, glyph_count);
  SortBySid();
}

uint32_t CFFCharset::GlyphOf(uint32_t sid) const {
  const auto after = std::ranges::upper_bound(ranges_, sid, {}, &SidRange::first_sid);
  if (after == ranges_.begin()) return 0;
  const SidRange& range = after[-1];
  return sid - range.first_sid < range.count ? range.first + (sid - range.first_sid) : 0;
}

void CFFCharset::Append(SidRange range, uint32_t glyph_count) {
  if (range.first >= glyph_count) return;
  range.count = std::min(range.count, glyph_count - range.first);
  if (!ranges_.empty() && range.first_sid == ranges_.Back().first_sid + ranges_.Back().count) {
    ranges_.Back().count += range.count;
  } else {
    ranges_.PushBack(range);
  }
}

void CFFCharset::SortBySid() {
  // Of ranges that start alike, the one with the first glyph comes last, where GlyphOf looks.
  std::sort(ranges_.begin(), ranges_.end(), [](const SidRange& a, const SidRange& b) {
    return std::tie(a.first_sid, b.first) < std::tie(b.first_sid, a.first);
  });
}

}  // namespace qv::fonts::parsers
