#pragma once

#include "fonts/bitmap_cache.h"
#include "runtime/packed_point.h"

namespace qv::fonts {

/// A cache whose glyphs are filled outlines.
class OutlineBitmapCache : public BitmapCache {
 public:
  /// No face has glyphs of more points than this; a larger outline raises `LimitExceeded`.
  static constexpr size_t kMostOutlinePoints = size_t{1} << 17;

 protected:
  using BitmapCache::BitmapCache;

  /// Appends a glyph's outline at the cache's size, and returns the matrix from its points to device pixels.
  virtual Matrix GetOutline(PathPoints& path, uint32_t key, Font& font) = 0;

 private:
  GlyphBitmap& RenderGlyph(uint32_t key, Font& font, const IntRect* clip) final;
};

}  // namespace qv::fonts
