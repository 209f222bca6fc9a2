#pragma once

#include <cstdint>
#include <span>

#include "runtime/geometry.h"

namespace qv::fonts {

/// How much of each pixel a glyph covers, from 0 to 255. The bytes follow the record in memory, top row
/// first, with nothing between the rows. Only a BitmapCache makes these.
class GlyphBitmap {
 public:
  GlyphBitmap(const GlyphBitmap&) = delete;

  uint32_t Key() const { return key_; }

  /// In device pixels, relative to the pixel of the glyph's origin. All zeros for a blank glyph.
  const IntRect& Box() const { return box_; }

  std::span<uint8_t> Coverage() { return {reinterpret_cast<uint8_t*>(this + 1), Area(box_)}; }
  std::span<const uint8_t> Coverage() const {
    return {reinterpret_cast<const uint8_t*>(this + 1), Area(box_)};
  }

 private:
  friend class BitmapCache;

  GlyphBitmap(uint32_t key, const IntRect& box) : key_(key), box_(box) {}

  static size_t Area(const IntRect& box) {
    return static_cast<size_t>(int64_t{box.x1} - box.x0) * static_cast<size_t>(int64_t{box.y1} - box.y0);
  }

  const GlyphBitmap* next_in_bucket_ = nullptr;
  uint32_t key_;
  IntRect box_;
};

}  // namespace qv::fonts
