/*
 * Paints a run of glyphs as one coverage plane. The constructor keeps the bitmaps that meet the
 * clip and allocates a strip as wide as their common bounds. SetRow composes the strip afresh when
 * a row passes its end, and SetX shows it between the left and right bounds and empty planes
 * elsewhere. Rows must ascend, since a row above the current strip does not bring an earlier one
 * back.
 */
#include "im/text/text_raster_painter.h"

#include <cstring>

namespace qv::im {
namespace {

constexpr int32_t kStripBytes = 16384;

/// Rows of bytes, and the distance from one to the next.
template <class Byte>
struct Rows {
  Byte* first;
  ptrdiff_t stride;
};

template <class Word>
void OrWord(uint8_t* to, const uint8_t* from) {
  // Goes through copies, since addresses in a glyph or the strip need not be aligned to a word.
  Word a, b;
  std::memcpy(&a, to, sizeof a);
  std::memcpy(&b, from, sizeof b);
  a |= b;
  std::memcpy(to, &a, sizeof a);
}

/// For rows of one to two words. The two may overlap, since to OR a byte twice changes nothing.
template <class Word>
void OrNarrowRows(Rows<uint8_t> to, Rows<const uint8_t> from, size_t width, int32_t height) {
  // Would wrap for a width of less than a word. With 8-byte words, a width of 11 is done as bytes
  // 0 to 7 and then 3 to 10.
  const size_t last = width - sizeof(Word);
  for (; height > 0; --height, to.first += to.stride, from.first += from.stride) {
    OrWord<Word>(to.first, from.first);
    OrWord<Word>(to.first + last, from.first + last);
  }
}

void OrRows(Rows<uint8_t> to, Rows<const uint8_t> from, size_t width, int32_t height) {
  constexpr size_t kWidest = 2 * sizeof(uint64_t);
  // Strictly more, so that 1 to 16 bytes are left for the calls below: a width of 40 takes two
  // full-height columns and leaves 8. The width must not be 0.
  for (; width > kWidest; width -= kWidest, to.first += kWidest, from.first += kWidest) {
    OrNarrowRows<uint64_t>(to, from, kWidest, height);
  }
  if (width >= sizeof(uint64_t)) return OrNarrowRows<uint64_t>(to, from, width, height);
  if (width >= sizeof(uint32_t)) return OrNarrowRows<uint32_t>(to, from, width, height);
  if (width >= sizeof(uint16_t)) return OrNarrowRows<uint16_t>(to, from, width, height);
  OrNarrowRows<uint8_t>(to, from, width, height);
}

/// The pixel that holds a glyph's origin, given its place on the device.
IntPoint OriginPixel(FixedPoint origin) { return {FixedAddSat(origin.x, 0.25_fx).Floor(), origin.y.Round()}; }

}  // namespace

TextRasterPainter::TextRasterPainter(PlaneWalkerGroup& walkers, const IntRect& clip, const PlacedGlyphs& text)
    : RasterPainter(walkers), cache_(text.font.GetBitmapCache(text.glyph_to_device)) {
  GlyphBox* const first = walkers.Heap().NewArray<GlyphBox>(text.glyphs.size()).data();
  GlyphBox* next = first;
  // Inside out, so that the first box kept replaces it; if none is, the intersection with the clip
  // comes out empty.
  IntRect all = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const GlyphPlacement& placement : text.glyphs) {
    const FixedPoint origin = TransformPoint(placement.origin, text.ctm);
    const fonts::GlyphBitmap& bitmap = cache_->GetGlyph(placement.glyph, text.font, clip, origin);
    const IntRect& own = bitmap.Box();
    const IntPoint at = OriginPixel(origin);
    const IntRect box = {own.x0 + at.x, own.y0 + at.y, own.x1 + at.x, own.y1 + at.y};
    if (own.IsEmpty() || box.x1 <= clip.x0 || box.x0 >= clip.x1 || box.y1 <= clip.y0 || box.y0 >= clip.y1)
      continue;
    *next++ = {box, bitmap.Coverage().data()};
    all = {std::min(all.x0, box.x0), std::min(all.y0, box.y0), std::max(all.x1, box.x1),
           std::max(all.y1, box.y1)};
  }
  glyphs_ = {first, next};

  const IntRect bounds = IntersectRect(all, clip);
  SetBounds(bounds.IsEmpty() ? IntRect{} : bounds);
  // An empty width would be a division by zero below. SetRow then finds no row covered, so the
  // strip is not needed.
  if (bounds.IsEmpty()) return;
  // A width of 400 gives 40 rows, or fewer if the bounds are lower; a width above 16384 divides to
  // 0 and gets a single row.
  strip_height_ = std::clamp(kStripBytes / bounds.Width(), 1, bounds.Height());
  const size_t size = static_cast<size_t>(bounds.Width()) * static_cast<size_t>(strip_height_);
  strip_ = {walkers.Heap().NewArray<uint8_t>(size).data(), bounds.x0, bounds.y0, MaskLayout(bounds.Width())};
}

void TextRasterPainter::SetRow(int32_t y) {
  row_is_covered_ = y >= Bounds().y0 && y < Bounds().y1;
  // The strip's end starts at INT32_MIN, so the first covered row composes one.
  if (row_is_covered_ && y >= strip_end_) ComposeStrip(y);
}

void TextRasterPainter::SetX(int32_t x) {
  if (!row_is_covered_ || x >= Bounds().x1) return SetSpan(kEmptyPlanes);
  if (x < Bounds().x0) return SetSpan(kEmptyPlanes, Bounds().x0);
  SetSpan(planes_, Bounds().x1);
}

void TextRasterPainter::ComposeStrip(int32_t top) {
  // `planes_` points at this descriptor, so moving its origin is enough for the same buffer to
  // stand for the new rows.
  strip_.origin_y = top;
  strip_end_ = std::min(top + strip_height_, Bounds().y1);
  const IntRect strip = {Bounds().x0, top, Bounds().x1, strip_end_};
  const ptrdiff_t stride = strip_.layout.row_stride;
  uint8_t* const pixels = strip_.data;
  // Glyphs are ORed in, so the bytes of the strip before must go first.
  std::fill_n(pixels, stride * strip.Height(), 0);

  for (const GlyphBox& glyph : glyphs_) {
    const IntRect part = IntersectRect(glyph.box, strip);
    const ptrdiff_t glyph_width = glyph.box.x1 - glyph.box.x0;
    if (part.IsEmpty()) continue;
    // A bitmap's rows are packed, so its width is its stride. A glyph on rows 35 to 49 gives its
    // first five rows to a strip that ends before row 40, and the next strip goes on from its
    // sixth.
    OrRows({pixels + (part.y0 - top) * stride + (part.x0 - strip.x0), stride},
           {glyph.coverage + (part.y0 - glyph.box.y0) * glyph_width + (part.x0 - glyph.box.x0), glyph_width},
           static_cast<size_t>(part.x1 - part.x0), part.y1 - part.y0);
  }
}

}  // namespace qv::im
