#pragma once

#include <array>
#include <cstdint>

#include "fonts/glyph_bitmap.h"
#include "runtime/cache_list.h"
#include "runtime/matrix.h"
#include "runtime/transient_heap.h"

namespace qv::fonts {

class Font;

/// The glyphs of one font at one device matrix, each rendered when it is first asked for. The budget evicts a
/// cache as a whole, and only while nobody holds it.
///
/// From 200 pixels to the em on nothing is kept: a glyph is rendered each time, as far as it is visible.
class BitmapCache : public CacheValue {
 public:
  /// The bitmap of a glyph of `font`, which must be the font that made the cache. It stays valid while the
  /// caller holds both the cache and its present frame of the fiber's arena. `visible` and `origin`, both in
  /// device space, only matter to glyphs that are too large to keep. Raises what rendering raises; may yield.
  const GlyphBitmap& GetGlyph(uint32_t key, Font& font, const IntRect& visible, FixedPoint origin) {
    for (const GlyphBitmap* glyph = buckets_[key % kBucketCount]; glyph; glyph = glyph->next_in_bucket_) {
      if (glyph->key_ == key) [[likely]] {
        return *glyph;
      }
    }
    return RenderMissingGlyph(key, font, visible, origin);
  }

  /// From the font's text space, where the em is 1, to device pixels. It has no translation.
  const Matrix& DeviceMatrix() const { return matrix_; }

  bool IsCacheable() const { return is_cacheable_; }

  size_t MemorySize() const override { return sizeof(*this) + arena_.MemorySize(); }

 protected:
  /// No cached bitmap of an outline reaches further from its origin.
  static constexpr int32_t kLargestCachedSize = 200;

  BitmapCache(AppContext& ctx, const Matrix& device_matrix);

  /// Makes a bitmap with AllocGlyphBitmap and fills it. With a clip, which is relative to the glyph's origin,
  /// nothing outside that is needed.
  virtual GlyphBitmap& RenderGlyph(uint32_t key, Font& font, const IntRect* clip) = 0;

  /// A bitmap whose coverage is still to be written; any empty box gives a blank one. It may lie in the
  /// fiber's arena, so call this outside any frame of your own. Raises `OutOfMemory`.
  GlyphBitmap& AllocGlyphBitmap(uint32_t key, const IntRect& box);

  AppContext& Context() const { return arena_.Context(); }

 private:
  /// Keys are mostly small and dense, so their low bits tell them apart.
  static constexpr size_t kBucketCount = 256;

  const GlyphBitmap& RenderMissingGlyph(uint32_t key, Font& font, const IntRect& visible, FixedPoint origin);

  Matrix matrix_;
  bool is_cacheable_;
  TransientHeap arena_;
  std::array<const GlyphBitmap*, kBucketCount> buckets_{};
};

}  // namespace qv::fonts
