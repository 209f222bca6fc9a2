#include "fonts/outline_bitmap_cache.h"

#include "im/area_accumulator.h"
#include "im/scan_converter.h"

namespace qv::fonts {

GlyphBitmap& OutlineBitmapCache::RenderGlyph(uint32_t key, Font& font, const IntRect* clip) {
  constexpr size_t kPointsPerChunk = 96;
  constexpr IntRect kCachedBounds = {-kLargestCachedSize, -kLargestCachedSize, kLargestCachedSize,
                                     kLargestCachedSize};

  AppContext& ctx = Context();
  PathPoints path(ctx, kPointsPerChunk);
  const Matrix matrix = GetOutline(path, key, font);
  if (path.size() > kMostOutlinePoints) ThrowError(ctx, RuntimeCode::LimitExceeded);

  // An outline whose edges tangle costs the exact sweep up to the square of their number. Past a bound of
  // what its size explains, the bitmap is drawn from the winding along lines through its rows instead.
  const IntRect box = clip ? *clip : kCachedBounds;
  GlyphBitmap* bitmap = nullptr;
  const std::optional<ErrorRecord> error = Try(ctx, [&] {
    im::ScanConverter converter(ctx, path.All(), box, matrix, FillRule::NonZero, true);
    bitmap = &AllocGlyphBitmap(key, converter.Bounds());
    im::RenderCoverageBitmap(converter, bitmap->Coverage());
  });
  if (!error) return *bitmap;
  if (!error->Is(RuntimeCode::LimitExceeded)) ThrowError(ctx, *error);
  if (!bitmap) bitmap = &AllocGlyphBitmap(key, im::AccumulatedBounds(path.All(), matrix, box));
  im::AccumulateCoverage(ctx, path.All(), matrix, bitmap->Box(), bitmap->Coverage());
  return *bitmap;
}

}  // namespace qv::fonts
