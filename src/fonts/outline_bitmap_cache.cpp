#include "fonts/outline_bitmap_cache.h"

#include "im/scan_converter.h"

namespace qv::fonts {

GlyphBitmap& OutlineBitmapCache::RenderGlyph(uint32_t key, Font& font, const IntRect* clip) {
  constexpr size_t kPointsPerChunk = 96;
  constexpr IntRect kCachedBounds = {-kLargestCachedSize, -kLargestCachedSize, kLargestCachedSize,
                                     kLargestCachedSize};

  PathPoints path(Context(), kPointsPerChunk);
  const Matrix matrix = GetOutline(path, key, font);
  im::ScanConverter converter(Context(), path.All(), clip ? *clip : kCachedBounds, matrix, FillRule::NonZero);
  GlyphBitmap& bitmap = AllocGlyphBitmap(key, converter.Bounds());
  im::RenderCoverageBitmap(converter, bitmap.Coverage());
  return bitmap;
}

}  // namespace qv::fonts
