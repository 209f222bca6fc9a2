// What Type 3 fonts ask of the page renderer, which lies above them, to draw their glyph procedures.
#pragma once

#include "pdf/content/content_record.h"
#include "runtime/matrix.h"
#include "runtime/owned.h"

namespace qv::pdf::text {

class PDFFontCache;

/// Where a Type 3 glyph procedure is drawn by itself.
struct GlyphCanvas {
  /// From glyph space to the pixels of `box`, which may be empty.
  Matrix matrix;
  IntRect box;
  /// One byte for each pixel of the box, top row first without gaps, all 0 at first.
  std::span<uint8_t> coverage;
  /// For the fonts that the procedure uses in its turn.
  PDFFontCache& fonts;
};

/// What Type 3 fonts need of the page renderer, which lies above them.
class GlyphProcedureRenderer {
 public:
  /// Plays the procedure into an isolated group over the canvas, from the initial graphics state, and leaves
  /// the group's shape as the coverage. May yield and raise. The caller has opened a frame of the fiber's
  /// arena.
  virtual void Render(AppContext& ctx, Owned<content::ContentRecord> procedure,
                      const GlyphCanvas& canvas) const = 0;

 protected:
  ~GlyphProcedureRenderer() = default;
};

/// A renderer, at some depth of glyphs that are drawn within glyphs.
struct Type3Environment {
  const GlyphProcedureRenderer& renderer;
  int32_t nesting = 0;
};

}  // namespace qv::pdf::text
