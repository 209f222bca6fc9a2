#include "im/text/text_clip_collector.h"

namespace qv::im {

void TextClipCollector::Add(const PlacedGlyphs& text) {
  runs_.PushBack({SharedRef(&text.font), {ctx_, text.glyphs}, text.ctm, text.glyph_to_device});
  clips_ = true;
}

ClipRegion TextClipCollector::TakeRegion(const ClipRegion& outer) {
  // Each union is made from the one before, so two heaps take turns and only two regions exist at a time.
  TransientHeap first_heap(ctx_);
  TransientHeap second_heap(ctx_);
  TransientHeap* in_use = &first_heap;
  TransientHeap* spare = &second_heap;
  ClipRegion glyphs;
  for (const TextRun& run : runs_) {
    const TransientHeap::Frame frame(ctx_.Arena());
    PlaneWalkerGroup walkers(ctx_);
    TextRasterPainter painter(walkers, outer.Bounds(),
                              {*run.font, run.glyphs.Span(), run.ctm, run.glyph_to_device});
    if (painter.Bounds().IsEmpty()) continue;
    glyphs = ClipRegion::InitFromPainter(*spare, ClipOperation::Union, walkers, painter, glyphs);
    in_use->Clear();
    std::swap(in_use, spare);
    YieldIfAllowed(ctx_);
  }
  runs_.Clear();
  return ClipRegion::Combine(ctx_, ctx_.Arena(), ClipOperation::Intersection, glyphs, outer);
}

}  // namespace qv::im
