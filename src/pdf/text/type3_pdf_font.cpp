/*
 * Maps character codes to glyph procedures by name, then decides how they are drawn. Construction
 * scans the procedures for their declared boxes and plays them once as a trial; if either step
 * fails there is no font program, and `DrawGlyph` plays a procedure as a nested list with the
 * caller's resources.
 */
#include "pdf/text/type3_pdf_font.h"

#include "pdf/content/display_list.h"
#include "pdf/content/nested_list_player.h"
#include "pdf/text/encodings.h"
#include "pdf/text/type3_font.h"
#include "pdf/text/widths.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::text {

Type3PDFFont::Type3PDFFont(AppContext& ctx, const store::Dictionary& font,
                           const Type3Environment& environment)
    : PDFFont(font), procedures_(font, environment) {
  Owned<GlyphInfo> walk = MakeWalk(ctx, font);
  SetGlyphSource(std::move(walk), PrepareType3Glyphs(ctx));
}

Owned<GlyphInfo> Type3PDFFont::MakeWalk(AppContext& ctx, const store::Dictionary& font) const {
  const TransientHeap::Frame frame(ctx.Arena());
  Vector<std::string_view> glyph_names(ctx);
  // The empty name takes index 0, so the first entry of CharProcs is glyph 1, as `Open` expects
  // when it subtracts 1.
  glyph_names.PushBack({});
  for (const store::KeyValuePair entry : procedures_.CharProcs()) glyph_names.PushBack(entry.key);
  const PerCode<uint32_t> glyphs = GlyphsByName(ReadCodeNames(font.Get("Encoding"), {}), glyph_names.Span());

  PerCode<Fixed16_16> widths = ReadWidths(font, 0_fx);
  // From glyph space to text space: with `a` at 0.001, a width of 500 becomes 0.5.
  for (Fixed16_16& width : widths) width *= procedures_.FontMatrix().a;
  return New<SimpleGlyphInfo>(ctx, glyphs, widths);
}

SharedRef<fonts::Font> Type3PDFFont::PrepareType3Glyphs(AppContext& ctx) {
  FixedRect all_glyphs;
  // Starts engaged so that the loop is entered; the first procedure without a d1 box empties it
  // and ends the scan.
  std::optional<FixedRect> box = FixedRect{};
  for (uint32_t index = 0; box && index < procedures_.Count(); ++index) {
    YieldIfAllowed(ctx);
    box = ScanType3GlyphBox(procedures_.CharProcs().PairAt(index).value);
    if (box) all_glyphs = RectUnion(all_glyphs, *box);
  }
  // Must precede `PlaysWithoutResources`, which sizes its buffer from `box_`.
  box_ = TransformRectBounds(all_glyphs, procedures_.FontMatrix());
  if (!box || !(procedures_.HasResources() || PlaysWithoutResources(ctx))) return nullptr;
  return New<Type3Font>(ctx, procedures_, box_);
}

bool Type3PDFFont::PlaysWithoutResources(AppContext& ctx) const {
  // At one pixel to the em, this costs next to no painting.
  const IntRect box = FixedRectToIntRect(box_);
  return !Try(ctx, [&] {
    // The leading `size_t` widens the product before it can overflow.
    MemoryBuffer<uint8_t> coverage(ctx, size_t{1} * box.Width() * box.Height());
    for (uint32_t glyph = 1; glyph <= procedures_.Count(); ++glyph) {
      procedures_.RenderOnItsOwn(glyph, {}, box, coverage.Span());
    }
  });
}

void Type3PDFFont::DrawGlyph(AppContext& ctx, content::NestedListPlayer& consumer, uint32_t glyph,
                             const content::Resources& resources) const {
  // Glyph 0 has no procedure, and `Open` would wrap below zero.
  if (glyph == 0) return;
  content::DisplayList list(ctx, procedures_.Open(glyph, resources), consumer.GetColorSpaceContext(), nullptr,
                            consumer.DecodeAllowance());
  consumer.PlayNestedList(list);
}

}  // namespace qv::pdf::text
