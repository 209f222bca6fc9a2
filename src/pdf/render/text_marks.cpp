/*
 * Shows text entries: decides whether they can be seen, lays them out and paints their glyphs.
 * SkipTextEntry uses the box and end that an earlier replay left in the position record to avoid
 * the layout. Otherwise ShowGlyphRun fills the record where it can, draws the run if visible, and
 * passes it to the text clip. Skipped and drawn entries alike count as one mark, so the count does
 * not depend on which path was taken.
 */
#include "im/text/glyph_path.h"
#include "im/text/text_clip_collector.h"
#include "pdf/render/greeking.h"
#include "pdf/render/placed_path.h"
#include "pdf/render/render_consumer.h"

namespace qv::pdf::render {
namespace {

using Mode = content::TextRenderingMode;

constexpr size_t kOutlinePointsPerChunk = 120;

/// Fonts understate their boxes, so every glyph is taken to reach at least this far, in ems.
constexpr FixedRect kLeastGlyphBox = {-0.5_fx, -0.5_fx, 1.5_fx, 1.5_fx};

bool Fills(Mode mode) {
  return mode == Mode::Fill || mode == Mode::FillStroke || mode == Mode::FillClip ||
         mode == Mode::FillStrokeClip;
}

bool Strokes(Mode mode) {
  return mode == Mode::Stroke || mode == Mode::FillStroke || mode == Mode::StrokeClip ||
         mode == Mode::FillStrokeClip;
}

// Relies on the order of the modes, with those that clip coming from FillClip on.
bool Clips(Mode mode) { return mode >= Mode::FillClip; }

/// A box in user space that holds the run; for none, the box that says so.
FixedRect BoundsOf(const GlyphRunState& run, const text::PDFFont& font) {
  // Starts inside out, so the first point added sets all four sides.
  FixedRect box = {Fixed16_16::Max(), Fixed16_16::Max(), Fixed16_16::Min(), Fixed16_16::Min()};
  if (run.Glyphs().empty()) return box;
  const auto add = [&box](FixedPoint p) {
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
  };
  for (const im::GlyphPlacement& placement : run.Glyphs()) add(placement.origin);
  add(run.Glyphs().back().pen_after);

  // One glyph box serves for every origin. With origins from 10 to 50 and a glyph box from -6 to
  // 18, the run reaches from 4 to 68.
  const FixedRect glyph =
      TransformRectBounds(RectUnion(font.GetFontBBox(), kLeastGlyphBox), run.GlyphMatrix());
  // Saturating keeps a far box large; wrapping could turn it inside out and hide text that shows.
  return {FixedAddSat(box.x0, glyph.x0), FixedAddSat(box.y0, glyph.y0), FixedAddSat(box.x1, glyph.x1),
          FixedAddSat(box.y1, glyph.y1)};
}

im::PlacedGlyphs Place(const GState& state, const GlyphRunState& run, im::GlyphPlacementList glyphs) {
  return {*state.GetFont()->GetFontProgram(), glyphs, run.Ctm(), run.GlyphToDevice()};
}

}  // namespace

void RenderConsumer::ShowText(store::ByteSpan text, content::TextPositionRecord& position) {
  // The layout is run only for entries that are not skipped, as it is the work being saved.
  if (!SkipTextEntry(position)) ShowGlyphRun(LayoutText(text), position);
}

void RenderConsumer::ShowTextArray(std::span<const store::Value> elements,
                                   content::TextPositionRecord& position) {
  if (!SkipTextEntry(position)) ShowGlyphRun(LayoutTextArray(elements), position);
}

bool RenderConsumer::SkipTextEntry(const content::TextPositionRecord& position) {
  const text::PDFFont& font = *State().GetFont();
  if (!font.IsUsable()) {
    target_.listener.OnEvent(kUnusableFontEvent);
  } else if (font.DrawsGlyphsDirectly() || position.IsUnset() ||
             IsTextVisible(position, GlyphRunState::FrameOriginAt(TextMatrix()))) {
    return false;
  } else {
    // Without a layout the text matrix has to be moved here, or the next entry would start in the
    // wrong place. The stored end is relative to the frame origin.
    const WidePoint end = GlyphRunState::FrameOriginAt(TextMatrix()) + Widen(position.end);
    TextMatrix().e = end.x;
    TextMatrix().f = end.y;
  }
  // Counted without EndMark, since there are no painted pixels to report.
  target_.mark_count = WrappingAdd(target_.mark_count, 1);
  // Text out of sight still belongs to the text clip, so the collector is told of it.
  if (text_clip_ && Clips(State().text.mode)) text_clip_->AddInvisible();
  return true;
}

bool RenderConsumer::IsTextVisible(const content::TextPositionRecord& position, WidePoint frame_origin) {
  // A run with no glyphs has an inside-out box, so it is ruled out before the box is tested.
  return !position.HasNoGlyphs() && IsPathVisible(position.box, {frame_origin}, Strokes(State().text.mode));
}

void RenderConsumer::ShowGlyphRun(const GlyphRunState& run, content::TextPositionRecord& position) {
  const text::PDFFont& font = *State().GetFont();
  const Mode mode = State().text.mode;
  // Such a font leaves the record unset, and each replay plays its glyph procedures again.
  if (font.DrawsGlyphsDirectly()) {
    if (Fills(mode) || Strokes(mode)) PlayGlyphProcedures(run);
    return EndMark();
  }

  // A run in another frame, or whose text matrix ends beyond its frame, is laid out at every replay.
  const WidePoint end = WidePoint{TextMatrix().e, TextMatrix().f} - run.Frame().origin;
  // The end must fit before it is narrowed into the record.
  if (position.IsUnset() && run.HasPlainFrame() && end.x.FitsFixed() && end.y.FitsFixed()) {
    position = {BoundsOf(run, font), Narrow(end)};
  }
  // The box may have been stored just above, so even a first replay can skip the drawing. A record
  // still unset cannot be judged, and its run is drawn.
  if (position.IsUnset() || IsTextVisible(position, run.Frame().origin)) DrawGlyphRun(run);
  // The whole run is added, whether or not it was drawn.
  if (text_clip_ && Clips(mode)) text_clip_->Add(Place(State(), run, run.Glyphs()));
  EndMark();
}

void RenderConsumer::DrawGlyphRun(const GlyphRunState& run) {
  const GState& state = State();
  // The bitmaps of a Type 3 font have no outline to stroke.
  const bool has_outlines = !state.GetFont()->IsType3();
  const bool strokes = Strokes(state.text.mode) && has_outlines;
  // Where there is no outline, a mode that strokes fills instead.
  const bool fills = Fills(state.text.mode) || (Strokes(state.text.mode) && !has_outlines);
  if (fills) ReportTransparency(PaintRole::Fill);
  if (strokes) ReportTransparency(PaintRole::Stroke);

  // Glyphs in one coverage blend as a single shape. Drawn one by one at alpha 0.5, two that
  // overlap reach 0.5 + 0.5 * 0.5 = 0.75, which is what text without knockout must show.
  const bool overlaps_show =
      !state.text.knockout && !state.compositing.alpha_is_shape && state.compositing.fill_alpha != 1_fx;
  // Stroking also takes one glyph at a time, so each is filled and stroked before the next covers
  // it, and StrokeGlyphs can pin its map at that glyph. An empty run gives a size of zero but
  // never enters the loop.
  const size_t batch_size = strokes || overlaps_show ? 1 : run.Glyphs().size();
  for (im::GlyphPlacementList rest = run.Glyphs(); !rest.empty(); rest = rest.subspan(batch_size)) {
    // Releases the transient memory of each batch, so a long run needs no more than its largest
    // batch.
    const TransientHeap::Frame frame(Context().Arena());
    if (fills) FillGlyphs(run, rest.first(batch_size));
    if (strokes) StrokeGlyphs(run, rest.first(batch_size));
    YieldIfAllowed(Context());
  }
}

im::RasterPainter& RenderConsumer::ComposeTextPainter(im::PlaneWalkerGroup& walkers, const GlyphRunState& run,
                                                      im::GlyphPlacementList glyphs) {
  const im::PlacedGlyphs text = Place(State(), run, glyphs);
  // The em of a Type 3 font says nothing about the size of its glyphs.
  if (IsGreeked(text.glyph_to_device, target_.greeking_size) && !State().GetFont()->IsType3()) {
    return MakeGreekingPainter(walkers, clip_.Bounds(), run, glyphs);
  }
  return walkers.New<im::TextRasterPainter>(walkers, clip_.Bounds(), text);
}

void RenderConsumer::FillGlyphs(const GlyphRunState& run, im::GlyphPlacementList glyphs) {
  im::PlaneWalkerGroup walkers(Context());
  PaintCoverage(walkers, ComposeTextPainter(walkers, run, glyphs), PaintRole::Fill);
}

// Outlines are placed on the device, but the pen has its shape in user space.
void RenderConsumer::StrokeGlyphs(const GlyphRunState& run, im::GlyphPlacementList glyphs) {
  const std::optional<Matrix> inverse = TryMatrixInverse(run.Ctm().Linear());
  // A matrix that flattens the plane has no way back to user space, so nothing is stroked.
  if (!inverse) return;
  // Pinned at the glyph, the rounding of the inverse grows with the glyph's size and not with its place.
  const FixedPoint origin = glyphs.front().origin;
  // Makes the glyph's origin return exactly to itself, and makes up for the translation that the
  // linear inverse lacks. With a scale of 2 and a translation of 10, an origin at 5 lands at 20
  // and comes back as 10, so the offset is -5.
  const FixedPoint offset = origin - TransformPoint(TransformPoint(origin, run.Ctm()), *inverse);
  const Matrix to_user = MatrixConcat(*inverse, Matrix::Translation(offset.x, offset.y));

  PathPoints outlines(Context(), kOutlinePointsPerChunk);
  im::MakeGlyphPath(Context(), Place(State(), run, glyphs), outlines);
  // The outlines come out in device space and are taken back here, as StrokePath applies the
  // matrix again.
  im::TransformPackedPoints(to_user, outlines.begin(), outlines.end());
  StrokePath({outlines.All(), run.Ctm(), run.Frame().shift});
}

}  // namespace qv::pdf::render
