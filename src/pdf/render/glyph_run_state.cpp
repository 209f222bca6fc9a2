/*
 * Turns the strings and numbers of a text-showing operator into glyph positions and moves the text
 * matrix past them. The layout functions reserve the records, then LayOut runs a callback that
 * sends strings to PlaceGlyphs and numbers to Adjust. Positions are summed in wide numbers and
 * narrowed by Within, which leaves a mark in beyond_ when one does not fit. LayOut then puts the
 * text matrix back, has Reframe set up a coarser frame and runs the callback again. The box
 * functions work on the finished run.
 */
#include "pdf/render/glyph_run_state.h"

#include <algorithm>
#include <cmath>

#include "pdf/render/placed_path.h"

namespace qv::pdf::render {
namespace {

// The box of a glyph, in ems.
constexpr GlyphRunState::BoxVectors kHorizontalBox = {{0_fx, 0.85_fx}, {0_fx, -0.4_fx}};
constexpr GlyphRunState::BoxVectors kVerticalBox = {{-0.5_fx, 0_fx}, {0.5_fx, 0_fx}};

FixedPoint Scaled(FixedPoint v, Fixed16_16 factor) { return {v.x * factor, v.y * factor}; }

// The shift rounds towards minus infinity, not zero: a raw -3 shifted by 1 gives -2.
Fixed16_16 Shrunk(Fixed16_16 v, int shift) { return Fixed16_16::FromRaw(v.raw >> shift); }
FixedPoint Shrunk(FixedPoint v, int shift) { return {Shrunk(v.x, shift), Shrunk(v.y, shift)}; }
WidePoint Shrunk(WidePoint v, int shift) {
  return {WideFixed::FromRaw(v.x.raw >> shift), WideFixed::FromRaw(v.y.raw >> shift)};
}

int64_t Magnitude(WideFixed v) { return v.raw < 0 ? -v.raw : v.raw; }

/// A frame of that scale holds runs of 2^44 units.
constexpr int kLargestShift = 30;

}  // namespace

// One glyph record is reserved for each byte of text, and PlaceGlyphs checks no bound, so every
// glyph must take at least one byte. is_vertical_ has to be set before the body runs, because
// Reframe reads it through Axis.
GlyphRunState::GlyphRunState(AppContext& ctx, const GState& state, const WideMatrix& text_matrix,
                             size_t strings, size_t bytes)
    : glyphs_(ctx.Arena().NewArray<im::GlyphPlacement>(bytes).data()),
      strings_(ctx.Arena().NewArray<im::GlyphPlacementList>(strings).data()),
      is_vertical_(state.GetFont()->IsUsable() && state.GetFont()->Walk().IsVertical()) {
  Reframe(state, text_matrix, 0);
}

void GlyphRunState::Reframe(const GState& state, const WideMatrix& text_matrix, uint8_t shift) {
  const WideMatrix& ctm = state.WideCtm();
  frame_ = {FrameOriginAt(text_matrix), shift};
  WideMatrix placed = state.PlaceFrame(frame_);
  plain_frame_ = shift == 0;
  if (!placed.FitsFixed()) [[unlikely]] {
    // A run that begins too far out of sight for 16.16 is framed around the whole point in sight instead.
    const Point<double> middle = PointAtMiddle(ctm, state.DeviceClipBox());
    // Flooring keeps the origin on whole coordinates, which GState::PlacePoint requires.
    frame_.origin = {WideFixed::FromDouble(std::floor(middle.x)),
                     WideFixed::FromDouble(std::floor(middle.y))};
    placed = state.PlaceFrame(frame_);
    plain_frame_ = false;
  }
  ctm_ = placed.Narrow();
  const Matrix to_user = state.TextSpaceMatrix(text_matrix.Linear().Narrow());
  glyph_matrix_ = to_user.Linear();
  // Taken before the shift below shrinks the matrix: Adjust applies it to the text matrix, which
  // stays in user space whatever the frame.
  em_ = Axis(glyph_matrix_);
  rise_ = {to_user.e, to_user.f};
  if (shift != 0) {
    glyph_matrix_ = {Shrunk(glyph_matrix_.a, shift), Shrunk(glyph_matrix_.b, shift),
                     Shrunk(glyph_matrix_.c, shift), Shrunk(glyph_matrix_.d, shift)};
    rise_ = Shrunk(rise_, shift);
  }
  // The next pass overwrites the same records from the start. A mark left in beyond_ would make
  // LayOut go round again even if everything now fits.
  glyph_count_ = 0;
  string_count_ = 0;
  has_non_space_ = false;
  beyond_ = 0;
}

template <class Place>
void GlyphRunState::LayOut(const GState& state, WideMatrix& text_matrix, Place place) {
  // Laying out moves only the text matrix's translation.
  const WidePoint start = {text_matrix.e, text_matrix.f};
  place();
  // A position that did not fit was cut to 16.16, and the run laid out on from there, so that the next frame
  // may still be too small. Where no larger frame maps to the device in 16.16, the run stays cut.
  while (beyond_ != 0) {
    // beyond_ was measured in the present frame, so only the added shift counts. If it is 5 times
    // kReach at shift 0, shifts 1 and 2 leave 2.5 and 1.25 times, and shift 3 leaves 0.625 and is
    // taken.
    int shift = frame_.shift + 1;
    while ((beyond_ >> (shift - frame_.shift)) >= PathFrame::kReach) ++shift;
    if (shift > kLargestShift || !state.WideCtm().LinearPartFits(shift)) return;
    // The failed pass has already moved the text matrix; going on from there would count the
    // advance twice.
    text_matrix.e = start.x;
    text_matrix.f = start.y;
    Reframe(state, text_matrix, static_cast<uint8_t>(shift));
    place();
  }
}

GlyphRunState GlyphRunState::LayoutText(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                        store::ByteSpan text) {
  GlyphRunState run(ctx, state, text_matrix, 1, text.size());
  if (state.GetFont()->IsUsable()) {
    run.LayOut(state, text_matrix, [&] { run.PlaceGlyphs(ctx, state, text_matrix, text); });
  }
  return run;
}

GlyphRunState GlyphRunState::LayoutTextArray(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                             std::span<const store::Value> elements) {
  size_t strings = 0;
  size_t bytes = 0;
  // The record arrays do not grow during layout, so the strings and their bytes are counted
  // beforehand.
  for (const store::Value& element : elements) {
    if (!element.IsString()) continue;
    ++strings;
    bytes += element.AsString(ctx).size();
  }

  GlyphRunState run(ctx, state, text_matrix, strings, bytes);
  if (!state.GetFont()->IsUsable()) return run;
  run.LayOut(state, text_matrix, [&] {
    for (const store::Value& element : elements) {
      if (element.IsString()) {
        run.PlaceGlyphs(ctx, state, text_matrix, element.AsString(ctx));
      } else {
        run.Adjust(text_matrix, element.AsWide(ctx));
      }
    }
  });
  return run;
}

FixedPoint GlyphRunState::Beyond(WidePoint p) {
  beyond_ = std::max({beyond_, Magnitude(p.x), Magnitude(p.y)});
  return Narrow(p);
}

void GlyphRunState::PlaceGlyphs(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                store::ByteSpan text) {
  const text::GlyphInfo& walk = state.GetFont()->Walk();
  const TextState& style = state.text;
  const int shift = frame_.shift;
  const Matrix linear = text_matrix.Linear().Narrow();
  const FixedPoint char_step =
      Shrunk(Scaled(Axis(linear), style.char_spacing * style.horizontal_scaling), shift);
  char_step_ = char_step;
  const FixedPoint word_step =
      Shrunk(Scaled(Axis(linear), style.word_spacing * style.horizontal_scaling), shift);
  const FixedPoint em = Axis(glyph_matrix_);
  // The origin is taken off in wide numbers, before narrowing, so far text keeps its fraction:
  // 100000.25 less an origin of 100000 starts at 0.25.
  const FixedPoint start =
      Within(Shrunk(WidePoint{text_matrix.e, text_matrix.f} - frame_.origin, shift) + Widen(rise_));

  im::GlyphPlacement* const first = glyphs_ + glyph_count_;
  im::GlyphPlacement* next = first;
  FixedPoint pen = start;
  while (!text.empty()) {
    const text::GlyphMetrics metrics = walk.NextGlyph(ctx, text);
    const FixedPoint origin =
        is_vertical_ ? pen - TransformVector(metrics.vertical_origin, glyph_matrix_) : pen;
    const FixedPoint advance = Scaled(em, is_vertical_ ? metrics.w1y : metrics.w0);
    // Added up in 64 bits, so that Within sees the true sum and not a wrapped one. With an em of
    // 12, a width of 0.5, a character step of 1 and a word step of 3, the pen moves 7, or 10 for a
    // word space.
    int64_t x = int64_t{pen.x.raw} + advance.x.raw + char_step.x.raw;
    int64_t y = int64_t{pen.y.raw} + advance.y.raw + char_step.y.raw;
    if (metrics.is_word_space) {
      x += word_step.x.raw;
      y += word_step.y.raw;
    } else {
      has_non_space_ = true;
    }
    const FixedPoint after = Within({WideFixed::FromRaw(x), WideFixed::FromRaw(y)});
    *next++ = {metrics.glyph, origin, pen, after};
    pen = after;
  }

  glyph_count_ = static_cast<size_t>(next - glyphs_);
  // An empty string gets an entry too, with both ends equal.
  strings_[string_count_++] = {first, next};
  // Both ends include the rise, so it cancels and never reaches the text matrix. Shifting back
  // restores user units: at shift 2, a pen that moved 10 in the frame moves the text matrix by 40.
  const WidePoint moved = Widen(pen) - Widen(start);
  text_matrix.e += WideFixed::FromRaw(moved.x.raw << shift);
  text_matrix.f += WideFixed::FromRaw(moved.y.raw << shift);
}

// Only the text matrix moves here. The next PlaceGlyphs takes its start from it, and that is where
// a jump too far for the frame gets noticed; a number after the last string never causes another
// pass.
void GlyphRunState::Adjust(WideMatrix& text_matrix, WideFixed thousandths) const {
  // One thousandth has too few digits in 16.16, so the number lends it eight bits. That is a little short,
  // and beyond 16.16, where it would be short by ems, the division is exact instead.
  constexpr int kLentBits = 8;
  const WideFixed ems = thousandths.FitsFixed()
                            ? WideFixed::FromRaw(thousandths.raw >> kLentBits) * WideFixed::From(0.256_fx)
                            : WideFixed::FromRaw(thousandths.raw / 1000);
  // Positive numbers move against the writing direction. For -500, the shift gives -1.953125 and
  // the product about -0.5, so the text goes on half an em further along.
  text_matrix.e -= WideFixed::From(em_.x) * ems;
  text_matrix.f -= WideFixed::From(em_.y) * ems;
}

GlyphRunState::BoxVectors GlyphRunState::GetBoxVectors() const {
  const BoxVectors& box = is_vertical_ ? kVerticalBox : kHorizontalBox;
  // A scaled-down frame leaves these vectors the same size, because the shift that shrinks the
  // glyph matrix is made up for in ctm_.
  const Matrix to_device = GlyphToDevice();
  return {TransformVector(box.top, to_device), TransformVector(box.bottom, to_device)};
}

void GlyphRunState::AppendBoxQuad(PathPoints& path, FixedPoint from, FixedPoint to, Fixed16_16 scale) const {
  if (from == to) return;
  const BoxVectors box = GetBoxVectors();
  const FixedPoint top = Scaled(box.top, scale);
  const FixedPoint bottom = Scaled(box.bottom, scale);
  // The corners go round the outline; with the last two swapped, the sides would cross.
  AppendPathPoint(path, PathCode::MoveTo, from + top);
  AppendPathPoint(path, PathCode::LineTo, to + top);
  AppendPathPoint(path, PathCode::LineTo, to + bottom);
  AppendPathPoint(path, PathCode::LineTo, from + bottom);
  AppendPathPoint(path, PathCode::Close);
}

}  // namespace qv::pdf::render
