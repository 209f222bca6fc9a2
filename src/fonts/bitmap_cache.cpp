#include "fonts/bitmap_cache.h"

#include <algorithm>
#include <utility>

#include "runtime/stack_guard.h"

namespace qv::fonts {
namespace {

constexpr size_t kChunkSize = 2048;
constexpr size_t kBigBitmapSize = 512;

/// The painter rounds a glyph's origin, and the edge of a clipped bitmap must not show.
constexpr int32_t kClipMargin = 2;

Fixed16_16 LargestCoefficient(const Matrix& m) { return std::max({Abs(m.a), Abs(m.b), Abs(m.c), Abs(m.d)}); }

}  // namespace

BitmapCache::BitmapCache(AppContext& ctx, const Matrix& device_matrix)
    : matrix_(device_matrix.Linear()),
      is_cacheable_(LargestCoefficient(device_matrix) < Fixed16_16::FromInt(kLargestCachedSize)),
      arena_(ctx, kChunkSize, kBigBitmapSize) {}

const GlyphBitmap& BitmapCache::RenderMissingGlyph(uint32_t key, Font& font, const IntRect& visible,
                                                   FixedPoint origin) {
  AppContext& ctx = Context();
  CheckStack(ctx);
  // One string can ask for thousands of glyphs, and a font can make each of them slow.
  YieldIfAllowed(ctx);
  if (!is_cacheable_) {
    const IntRect around_origin = OffsetRectSaturating(visible, -origin.x.Floor(), -origin.y.Floor());
    const IntRect clip = RectInset(around_origin, -kClipMargin, -kClipMargin);
    return RenderGlyph(key, font, &clip);
  }

  const CacheEntry::BuildTimer timer(ctx, *this);
  const TransientHeap::Frame frame(ctx.Arena());
  GlyphBitmap& glyph = RenderGlyph(key, font, nullptr);
  // Another fiber may have added the same glyph meanwhile. Both bitmaps stay valid, and this one is found.
  glyph.next_in_bucket_ = std::exchange(buckets_[key % kBucketCount], &glyph);
  return glyph;
}

GlyphBitmap& BitmapCache::AllocGlyphBitmap(uint32_t key, const IntRect& box) {
  const IntRect kept_box = box.IsEmpty() ? IntRect{} : box;
  TransientHeap& arena = is_cacheable_ ? arena_ : Context().Arena();
  void* memory = arena.Alloc(sizeof(GlyphBitmap) + GlyphBitmap::Area(kept_box));
  return *::new (memory) GlyphBitmap(key, kept_box);
}

}  // namespace qv::fonts
