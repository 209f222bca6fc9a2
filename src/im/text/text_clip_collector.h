// The glyphs of a text object that clips.
#pragma once

#include "im/clip_region.h"
#include "im/text/text_raster_painter.h"
#include "runtime/vector.h"

namespace qv::im {

/// Keeps the glyphs that one text object shows in a clipping mode, until its end makes a clip of them.
class TextClipCollector {
 public:
  explicit TextClipCollector(AppContext& ctx) : ctx_(ctx), runs_(ctx) {}

  /// Copies the glyphs, and holds the font.
  void Add(const PlacedGlyphs& text);

  /// Notes text of which nothing shows. It still clips: alone, it lets nothing through.
  void AddInvisible() { clips_ = true; }

  bool Clips() const { return clips_; }

  /// The part of `outer` that the glyphs touch when filled, in the fiber's arena. The glyphs are let go.
  ClipRegion TakeRegion(const ClipRegion& outer);

 private:
  struct TextRun {
    SharedRef<fonts::Font> font;
    Vector<GlyphPlacement> glyphs;
    Matrix ctm;
    Matrix glyph_to_device;
  };

  AppContext& ctx_;
  Vector<TextRun> runs_;
  bool clips_ = false;
};

}  // namespace qv::im
