#pragma once

#include "pdf/text/cid_metrics.h"
#include "pdf/text/glyph_info.h"

namespace qv::pdf::text {

/// The walk of composite fonts: from code to CID, and from CID to metrics and glyph. Unless it is told
/// otherwise, a CID is its own glyph.
class Type0GlyphInfo final : public GlyphInfo {
 public:
  struct Encoding {
    /// Null for the Identity encodings.
    CharCodeMapRef cmap;
    bool vertical;
  };

  /// `space_cid` is drawn in place of CID 0. Raises what `CIDMetrics` raises.
  Type0GlyphInfo(const store::Dictionary& descendant, const Encoding& encoding, uint32_t space_cid);

  /// Takes the glyphs from a CIDToGIDMap stream. May yield, and raises what reading it raises.
  void ReadCIDToGIDMap(const store::Object& stream);

  /// Takes the glyphs from a map of CIDs, for a font whose glyphs are characters.
  void SetCIDToGlyphMap(const CharCodeMapRef& map) { cid_to_glyph_ = map; }

  /// Takes each code's glyph from its first UTF-16 unit by a map of codes, for a font whose glyphs are
  /// characters and whose CIDs tell nothing of them. The CIDs still give the metrics.
  void SetCodeToCharacterMap(const CharCodeMapRef& map) { code_to_character_ = map; }

  GlyphMetrics NextGlyph(AppContext& ctx, data_io::ByteSpan& text) const override;
  bool IsVertical() const override { return encoding_.vertical; }
  size_t MemorySize() const override;

 private:
  uint32_t GlyphOf(uint32_t cid) const;
  uint32_t CharacterOf(data_io::ByteSpan code) const;

  CIDMetrics metrics_;
  Encoding encoding_;
  uint32_t space_cid_;
  Vector<uint8_t> cid_to_gid_;
  CharCodeMapRef cid_to_glyph_;
  CharCodeMapRef code_to_character_;
};

}  // namespace qv::pdf::text
