// A font's walk over the codes of a string, to glyphs and their metrics.
#pragma once

#include <array>

#include "fonts/font.h"
#include "pdf/cmap/char_code_map.h"

namespace qv::pdf::text {

/// A glyph of a shown string. Lengths are in text space, where the em is 1.
struct GlyphMetrics {
  /// The key of the glyph in the font program, or in a Type 3 font its procedure counted from 1.
  uint32_t glyph = 0;
  /// The horizontal advance.
  Fixed16_16 w0;
  /// Only in vertical writing: the advance, and the pen's place relative to the glyph's origin.
  Fixed16_16 w1y;
  FixedPoint vertical_origin;
  /// Whether word spacing applies.
  bool is_word_space = false;
};

/// A font's walk over strings. It keeps no state, so one serves every string and every fiber.
///
///     for (data_io::ByteSpan text = string; !text.empty();) Place(walk.NextGlyph(ctx, text));
class GlyphInfo {
 public:
  virtual ~GlyphInfo() = default;

  /// Takes one character code off the front of `text`, which is not empty. Never yields; raises `Malformed`
  /// for a code that an encoding CMap maps to several CIDs.
  virtual GlyphMetrics NextGlyph(AppContext& ctx, data_io::ByteSpan& text) const = 0;

  virtual bool IsVertical() const = 0;
  virtual size_t MemorySize() const = 0;
};

template <class T>
using PerCode = std::array<T, fonts::kCodeCount>;

/// The walk of simple and Type 3 fonts, in which each byte is a code.
class SimpleGlyphInfo final : public GlyphInfo {
 public:
  SimpleGlyphInfo(const PerCode<uint32_t>& glyphs, const PerCode<Fixed16_16>& widths)
      : glyphs_(glyphs), widths_(widths) {}

  GlyphMetrics NextGlyph(AppContext&, data_io::ByteSpan& text) const override {
    const uint8_t code = text.front();
    text = text.subspan(1);
    return {.glyph = glyphs_[code], .w0 = widths_[code], .is_word_space = code == kSpaceCode};
  }

  bool IsVertical() const override { return false; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  PerCode<uint32_t> glyphs_;
  PerCode<Fixed16_16> widths_;
};

/// A font's dictionaries give lengths in thousandths of the em.
inline constexpr int32_t kUnitsPerEm = 1000;

}  // namespace qv::pdf::text
