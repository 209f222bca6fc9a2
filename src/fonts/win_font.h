// Here, not under its namespace `qv::text_traits_detail`, the device's share of the fonts: it is a font
// program like those beside it. A font of the device.
#pragma once

#include "fonts/cid_font_files.h"
#include "fonts/font.h"

namespace qv::text_traits_detail {

/// A font of the device, in place of a CID-keyed font that is neither embedded nor installed. Its glyphs are
/// UTF-16 units, and come only as bitmaps; one that the device cannot draw is blank.
class WinFont final : public fonts::Font {
 public:
  struct Style {
    fonts::CIDCollection collection;
    bool serif;
    bool vertical;
  };

  WinFont(AppContext& ctx, const Style& style) : Font(ctx), style_(style) {}

  bool IsOutlineFont() const override { return false; }
  FixedRect GetFontBBox() const override { return {-1_fx, -1_fx, 1_fx, 1_fx}; }
  uint32_t GetGlyphCount() const override { return kGlyphCount; }
  Matrix GetFontMatrix() const override { return {}; }
  fonts::SelectionKind GetSelectionKind() const override { return fonts::SelectionKind::ByCID; }

 private:
  /// More than there are UTF-16 units.
  static constexpr uint32_t kGlyphCount = 100'000;

  SharedRef<fonts::BitmapCache> MakeBitmapCache(const Matrix& device_matrix) override;

  Style style_;
};

}  // namespace qv::text_traits_detail
