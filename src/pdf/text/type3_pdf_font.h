#pragma once

#include "pdf/text/pdf_font.h"
#include "pdf/text/type3_procedures.h"

namespace qv::pdf::text {

/// A font whose glyphs are content streams. When all of them are plain shapes that need nothing of a page, it
/// has a program that keeps their bitmaps; otherwise it draws its glyphs directly.
class Type3PDFFont final : public PDFFont {
 public:
  Type3PDFFont(AppContext& ctx, const store::Dictionary& font, const Type3Environment& environment);

  bool IsType3() const override { return true; }
  void DrawGlyph(AppContext& ctx, content::NestedListPlayer& consumer, uint32_t glyph,
                 const content::Resources& resources) const override;
  FixedRect GetFontBBox() const override { return box_; }
  Matrix GetFontMatrix() const override { return procedures_.FontMatrix(); }
  size_t MemorySize() const override { return PDFFont::MemorySize() + sizeof(*this) - sizeof(PDFFont); }

 private:
  Owned<GlyphInfo> MakeWalk(AppContext& ctx, const store::Dictionary& font) const;
  /// Finds the font's box, and gives the program if there can be one.
  SharedRef<fonts::Font> PrepareType3Glyphs(AppContext& ctx);
  bool PlaysWithoutResources(AppContext& ctx) const;

  Type3Procedures procedures_;
  FixedRect box_;
};

}  // namespace qv::pdf::text
