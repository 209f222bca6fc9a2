/*
 * Plays Type 3 glyph procedures into coverage bitmaps, through a cache made for one device matrix.
 */
#include "pdf/text/type3_font.h"

#include "runtime/new.h"

namespace qv::pdf::text {

class Type3Font::Type3BitmapCache final : public fonts::BitmapCache {
 public:
  Type3BitmapCache(AppContext& ctx, const Matrix& device_matrix, const FixedRect& font_box)
      : BitmapCache(ctx, device_matrix),
        box_(FixedRectToIntRect(TransformRectBounds(font_box, DeviceMatrix()))) {}

 private:
  fonts::GlyphBitmap& RenderGlyph(uint32_t key, Font& font, const IntRect* clip) override {
    // Without a clip the bitmap takes the whole box, whichever glyph it is for.
    fonts::GlyphBitmap& bitmap = AllocGlyphBitmap(key, clip ? IntersectRect(box_, *clip) : box_);
    static_cast<Type3Font&>(font).procedures_.Render(key, DeviceMatrix(), bitmap.Box(), bitmap.Coverage());
    return bitmap;
  }

  // In device pixels, whereas the font's `box_` is in text space.
  IntRect box_;
};

SharedRef<fonts::BitmapCache> Type3Font::MakeBitmapCache(const Matrix& device_matrix) {
  return New<Type3BitmapCache>(Context(), device_matrix, box_);
}

}  // namespace qv::pdf::text
