/*
 * Walks a composite font's text code by code, turning each into a CID and that into a glyph and
 * metrics. A map from codes to characters takes precedence for the glyph, then the CIDToGIDMap
 * bytes, then a map of CIDs, and last the CID itself. Widths and vertical metrics come from the
 * CID whichever source gives the glyph.
 */
#include "pdf/text/type0_glyph_info.h"

#include "data_io/buffered_stream.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::text {
namespace {

/// Two bytes for each of 65,536 CIDs.
constexpr size_t kMaxCIDToGIDMapSize = 0x20000;

/// A lone last byte is CID 0.
uint32_t NextIdentityCID(data_io::ByteSpan& text) {
  // The bytes 01 02 03 give CID 258, then CID 0 with the text used up.
  const data_io::ByteSpan code = text.first(std::min<size_t>(text.size(), 2));
  text = text.subspan(code.size());
  return code.size() == 2 ? code[0] << 8 | code[1] : 0;
}

}  // namespace

Type0GlyphInfo::Type0GlyphInfo(const store::Dictionary& descendant, const Encoding& encoding,
                               uint32_t space_cid)
    : metrics_(descendant), encoding_(encoding), space_cid_(space_cid), cid_to_gid_(descendant.Context()) {}

void Type0GlyphInfo::ReadCIDToGIDMap(const store::Object& stream) {
  data_io::BufferedDataBlockStream input(stream.Context(), data_io::OpenStreamData(stream));
  const data_io::ByteSpan bytes = input.Read(kMaxCIDToGIDMapSize);
  cid_to_gid_.Append(bytes.first(std::min(bytes.size(), kMaxCIDToGIDMapSize)));
}

GlyphMetrics Type0GlyphInfo::NextGlyph(AppContext& ctx, data_io::ByteSpan& text) const {
  // Mapping advances the text, so the old span is kept to cut out the code's own bytes for
  // CharacterOf.
  const data_io::ByteSpan rest = text;
  GlyphMetrics result;
  uint32_t cid;
  if (encoding_.cmap) {
    const CharCodeMapping mapping = encoding_.cmap->MapNext(text);
    Require(ctx, !mapping.run);
    cid = mapping.value;
    result.is_word_space = mapping.is_word_space;
  } else {
    cid = NextIdentityCID(text);
  }
  // Done before the lookups, so that the metrics are the space's too.
  if (cid == 0) cid = space_cid_;

  result.glyph = code_to_character_ ? CharacterOf(rest.first(rest.size() - text.size())) : GlyphOf(cid);
  result.w0 = metrics_.Width(cid);
  if (encoding_.vertical) {
    const CIDMetrics::Vertical vertical = metrics_.VerticalMetrics(cid);
    result.w1y = vertical.w1y;
    result.vertical_origin = vertical.origin;
  }
  return result;
}

uint32_t Type0GlyphInfo::GlyphOf(uint32_t cid) const {
  if (!cid_to_gid_.empty()) {
    // CID 3 reads bytes 6 and 7; a table of only 7 bytes gives glyph 0, as does any CID past its
    // end.
    const size_t place = size_t{2} * cid;
    return place + 1 < cid_to_gid_.size() ? cid_to_gid_[place] << 8 | cid_to_gid_[place + 1] : 0;
  }
  if (!cid_to_glyph_) return cid;
  const CharCodeMapping mapping = cid_to_glyph_->MapCID(cid);
  return mapping.Values().empty() ? 0 : mapping.Values().front();
}

uint32_t Type0GlyphInfo::CharacterOf(data_io::ByteSpan code) const {
  const CharCodeMapping mapping = code_to_character_->MapNext(code);
  return mapping.Values().empty() ? 0 : mapping.Values().front();
}

size_t Type0GlyphInfo::MemorySize() const {
  // A built-in CMap is charged to the cache that shares it.
  const bool owns_cmap = encoding_.cmap && encoding_.cmap->IsUnique();
  // The map of CIDs is not counted, since it comes from the shared CMap cache.
  return sizeof(*this) + metrics_.MemorySize() + cid_to_gid_.MemorySize() +
         (owns_cmap ? encoding_.cmap->MemorySize() : 0) +
         (code_to_character_ ? code_to_character_->MemorySize() : 0);
}

}  // namespace qv::pdf::text
