#pragma once

#include "fonts/font.h"
#include "pdf/text/type3_procedures.h"

namespace qv::pdf::text {

/// The procedures of a Type 3 font as a font program, so that each is played once for each size and kept as
/// coverage. Every bitmap is as large as the font's box.
class Type3Font final : public fonts::Font {
 public:
  /// `box` is in text space.
  Type3Font(AppContext& ctx, const Type3Procedures& procedures, const FixedRect& box)
      : Font(ctx), procedures_(procedures), box_(box) {}

  bool IsOutlineFont() const override { return false; }
  FixedRect GetFontBBox() const override { return box_; }
  uint32_t GetGlyphCount() const override { return procedures_.Count(); }
  Matrix GetFontMatrix() const override { return procedures_.FontMatrix(); }
  fonts::SelectionKind GetSelectionKind() const override { return fonts::SelectionKind::ByName; }
  size_t MemorySize() const override { return Font::MemorySize() + sizeof(*this) - sizeof(Font); }

 private:
  class Type3BitmapCache;

  SharedRef<fonts::BitmapCache> MakeBitmapCache(const Matrix& device_matrix) override;

  Type3Procedures procedures_;
  FixedRect box_;
};

}  // namespace qv::pdf::text
