#pragma once

#include <cstdint>
#include <optional>

#include "fonts/font.h"
#include "truetype/font_tables.h"
#include "truetype/instance.h"

namespace qv::fonts::parsers {

/// A font with TrueType outlines, which are hinted by its own programs. A glyph whose program fails is drawn
/// unhinted; one that breaks the font's declared limits, or does not exist, is blank.
class TrueType final : public Font {
 public:
  /// Of a collection, the face named `face_name` or else the first; see `truetype::FindFace`. Raises
  /// `Malformed`. A font that only lacks what outlines need is built, and all its glyphs are blank.
  TrueType(AppContext& ctx, const data_io::StoreRef& data, std::string_view face_name = {});

  bool IsOutlineFont() const override { return true; }
  Matrix GetGlyphOutline(PathPoints& path, uint32_t glyph, const Matrix& matrix) override;
  Matrix GetTextSpaceOutline(PathPoints& path, uint32_t glyph, const Matrix& to_device) override {
    return BuildHintedOutline(path, glyph, to_device);
  }
  FixedRect GetFontBBox() const override { return tables_.bounding_box; }
  uint32_t GetGlyphCount() const override { return tables_.profile.glyphs; }
  Matrix GetFontMatrix() const override;
  SelectionKind GetSelectionKind() const override { return SelectionKind::ByCmap; }
  GlyphNames GetGlyphNames() override;
  std::span<const uint16_t> MapCodeToGlyph(EncodingKind encoding, bool symbolic) override;
  std::span<const uint16_t> MapCharactersToGlyphs(std::span<const char16_t> characters) override;
  std::span<const uint16_t> GetAdvanceWidths(std::span<const uint32_t> glyphs) override;
  bool IsValid() const override;
  size_t MemorySize() const override;

  /// GetGlyphOutline for a matrix from text space to device pixels, which loses no precision to the font
  /// matrix.
  Matrix BuildHintedOutline(PathPoints& path, uint32_t glyph, const Matrix& device_matrix);

 private:
  SharedRef<BitmapCache> MakeBitmapCache(const Matrix& device_matrix) override;

  /// Made for the first outline, because text extraction never needs it.
  truetype::TTInstance& Instance(data_io::BufferedStream& stream);

  truetype::TTFontTables tables_;
  TransientHeap hinting_arena_;
  std::optional<truetype::TTInstance> instance_;
};

}  // namespace qv::fonts::parsers
