// The base of font programs, the sources of a PDF font's glyphs as outlines or as bitmaps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "data_io/data_store.h"
#include "fonts/bitmap_cache.h"
#include "runtime/app_context.h"
#include "runtime/cache_set.h"
#include "runtime/packed_point.h"

namespace qv::fonts {

/// How a PDF font picks the glyphs of a font program.
enum class SelectionKind { ByName, ByCmap, ByCID };

/// The encoding that a simple PDF font names.
enum class EncodingKind { Other, MacRoman, MacExpert, WinAnsi };

/// Names by glyph or by code. An empty list means that the font has none.
using GlyphNames = std::span<const std::string_view>;

inline constexpr std::string_view kNotDefined = ".notdef";

/// How many codes a simple font has.
inline constexpr size_t kCodeCount = 256;

/// A font program: the source of a PDF font's glyphs, as outlines or as coverage bitmaps.
///
/// Whatever reads the font's data may yield, and raises `Malformed` where that is damaged. Tables are
/// returned in the fiber's arena and last as long as the caller's frame.
class Font : public CacheValue {
 public:
  /// Whether GetGlyphOutline gives anything.
  virtual bool IsOutlineFont() const = 0;

  /// Appends a glyph's outline, to be filled by the non-zero rule, for a matrix from glyph units to the
  /// device. Returns the matrix that takes the appended points there.
  virtual Matrix GetGlyphOutline(PathPoints& /*path*/, uint32_t /*glyph*/, const Matrix& /*matrix*/) {
    return {};
  }

  /// GetGlyphOutline for a matrix from text space, the space after the font matrix, to the device, which is
  /// how glyphs are drawn. A font whose matrix 16.16 holds only roughly, such as a thousandth of the em,
  /// answers it to the precision of the glyph's own size.
  virtual Matrix GetTextSpaceOutline(PathPoints& path, uint32_t glyph, const Matrix& to_device) {
    return GetGlyphOutline(path, glyph, MatrixConcat(GetFontMatrix(), to_device));
  }

  /// A box in text space that holds every glyph.
  virtual FixedRect GetFontBBox() const = 0;

  virtual uint32_t GetGlyphCount() const = 0;

  /// From glyph units to text space.
  virtual Matrix GetFontMatrix() const = 0;

  virtual SelectionKind GetSelectionKind() const = 0;

  /// One name for each glyph, or none at all.
  virtual GlyphNames GetGlyphNames() { return {}; }

  /// One name for each code, or none at all.
  virtual GlyphNames GetBuiltInEncoding() { return {}; }

  /// One glyph for each code, from a font that selects by cmap. The glyphs need not exist.
  virtual std::span<const uint16_t> MapCodeToGlyph(EncodingKind /*encoding*/, bool /*symbolic*/) {
    return {};
  }

  /// The glyph of each character by the font's own Unicode cmap, 0 where it has none; empty when the font has
  /// no such cmap.
  virtual std::span<const uint16_t> MapCharactersToGlyphs(std::span<const char16_t> /*characters*/) {
    return {};
  }

  /// The advance of each glyph by the font's own metrics, in thousandths of the em; empty when it keeps
  /// none.
  virtual std::span<const uint16_t> GetAdvanceWidths(std::span<const uint32_t> /*glyphs*/) { return {}; }

  /// Whether the font has all that a simple PDF font needs.
  virtual bool IsValid() const { return true; }

  /// The font and its data. The bitmap caches are charged by themselves.
  size_t MemorySize() const override;

  /// The cache for a matrix from text space to device pixels, whose translation is ignored.
  SharedRef<BitmapCache> GetBitmapCache(const Matrix& device_matrix);

 protected:
  /// A font that is not read from a file has no data.
  explicit Font(AppContext& ctx, const data_io::StoreRef& data = nullptr);

  /// The cache may outlive the font, so it must not keep a pointer to it.
  virtual SharedRef<BitmapCache> MakeBitmapCache(const Matrix& device_matrix) = 0;

  AppContext& Context() const { return ctx_; }
  const data_io::StoreRef& Data() const { return data_; }

 private:
  AppContext& ctx_;
  data_io::StoreRef data_;
  CacheSet<std::array<Fixed16_16, 4>, BitmapCache> bitmap_caches_;
};

}  // namespace qv::fonts
