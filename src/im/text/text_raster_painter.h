// The coverage of a run of glyphs as a painter.
#pragma once

#include "fonts/font.h"
#include "im/glyph_placement.h"
#include "im/raster_painter.h"

namespace qv::im {

/// Glyphs of one font, with all that it takes to find their pixels.
struct PlacedGlyphs {
  fonts::Font& font;
  GlyphPlacementList glyphs;
  Matrix ctm;              ///< From the space of their origins to the device.
  Matrix glyph_to_device;  ///< From text space, without a translation.
};

/// The coverage of glyphs, as shape and opacity, put together from their bitmaps. Each bitmap sits on a whole
/// pixel, and where two overlap their bytes are ORed.
class TextRasterPainter final : public RasterPainter {
 public:
  /// Glyphs outside `clip` are dropped. Renders those that the font has not cached, which may yield and
  /// raise. `walkers` must use the fiber's arena.
  TextRasterPainter(PlaneWalkerGroup& walkers, const IntRect& clip, const PlacedGlyphs& text);

  void SetRow(int32_t y) override;
  void SetX(int32_t x) override;

 private:
  struct GlyphBox {
    IntRect box;  ///< On the device.
    const uint8_t* coverage;
  };

  void ComposeStrip(int32_t top);

  SharedRef<fonts::BitmapCache> cache_;  ///< Keeps the bitmaps from being purged.
  std::span<const GlyphBox> glyphs_;
  PlaneDescriptor strip_;  ///< As many rows as are composed at a time: for ordinary text, all of them.
  PlaneSet planes_{&strip_, &strip_, nullptr};
  int32_t strip_height_ = 0;
  int32_t strip_end_ = INT32_MIN;
  bool row_is_covered_ = false;
};

}  // namespace qv::im
