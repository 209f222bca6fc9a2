// Part of the substitutes of `qv::fonts::substitution`: the one for fonts known only by their text.
#pragma once

#include "fonts/win_font.h"

namespace qv::fonts::substitution {

/// Stands in for a CID-keyed font that is neither embedded nor installed, but whose text map tells what each
/// code shows. Its glyphs are UTF-16 units: a character of the masters' Latin set is drawn by a substitute,
/// any other by the device's fonts, which leave blank what they lack.
class CharacterFont final : public Font {
 public:
  /// `latin` has the masters' glyphs, in their order, and the same text space: a `FauxFont`.
  CharacterFont(AppContext& ctx, const SharedRef<Font>& latin, bool serif, bool vertical);

  bool IsOutlineFont() const override { return false; }
  FixedRect GetFontBBox() const override { return {-1_fx, -1_fx, 1_fx, 1_fx}; }
  uint32_t GetGlyphCount() const override { return kGlyphCount; }
  Matrix GetFontMatrix() const override { return {}; }
  SelectionKind GetSelectionKind() const override { return SelectionKind::ByCID; }
  size_t MemorySize() const override;

 private:
  class Cache;

  /// More than there are UTF-16 units.
  static constexpr uint32_t kGlyphCount = 100'000;

  SharedRef<BitmapCache> MakeBitmapCache(const Matrix& device_matrix) override;

  SharedRef<Font> latin_;
  SharedRef<Font> others_;
};

}  // namespace qv::fonts::substitution
