#include "pdf/render/glyph_run_state.h"

namespace qv::pdf::render {
namespace {

// The box of a glyph, in ems.
constexpr GlyphRunState::BoxVectors kHorizontalBox = {{0_fx, 0.85_fx}, {0_fx, -0.4_fx}};
constexpr GlyphRunState::BoxVectors kVerticalBox = {{-0.5_fx, 0_fx}, {0.5_fx, 0_fx}};

FixedPoint Scaled(FixedPoint v, Fixed16_16 factor) { return {v.x * factor, v.y * factor}; }

void Translate(WideMatrix& m, FixedPoint offset) {
  m.e += WideFixed::From(offset.x);
  m.f += WideFixed::From(offset.y);
}

}  // namespace

GlyphRunState::GlyphRunState(AppContext& ctx, const GState& state, const WideMatrix& text_matrix,
                             size_t strings, size_t bytes)
    : glyphs_(ctx.Arena().NewArray<im::GlyphPlacement>(bytes).data()),
      strings_(ctx.Arena().NewArray<im::GlyphPlacementList>(strings).data()),
      origin_(FrameOriginAt(text_matrix)),
      ctm_(TranslatedMatrix(origin_, state.WideCtm()).Narrow()),
      is_vertical_(state.GetFont()->IsUsable() && state.GetFont()->Walk().IsVertical()) {
  const Matrix to_user = state.TextSpaceMatrix(text_matrix.Linear().Narrow());
  glyph_matrix_ = to_user.Linear();
  rise_ = {to_user.e, to_user.f};
}

GlyphRunState GlyphRunState::LayoutText(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                        store::ByteSpan text) {
  GlyphRunState run(ctx, state, text_matrix, 1, text.size());
  if (state.GetFont()->IsUsable()) run.PlaceGlyphs(ctx, state, text_matrix, text);
  return run;
}

GlyphRunState GlyphRunState::LayoutTextArray(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                             std::span<const store::Value> elements) {
  size_t strings = 0;
  size_t bytes = 0;
  for (const store::Value& element : elements) {
    if (!element.IsString()) continue;
    ++strings;
    bytes += element.AsString(ctx).size();
  }

  GlyphRunState run(ctx, state, text_matrix, strings, bytes);
  if (!state.GetFont()->IsUsable()) return run;
  for (const store::Value& element : elements) {
    if (element.IsString()) {
      run.PlaceGlyphs(ctx, state, text_matrix, element.AsString(ctx));
    } else {
      run.Adjust(text_matrix, element.AsWide(ctx));
    }
  }
  return run;
}

void GlyphRunState::PlaceGlyphs(AppContext& ctx, const GState& state, WideMatrix& text_matrix,
                                store::ByteSpan text) {
  const text::GlyphInfo& walk = state.GetFont()->Walk();
  const TextState& style = state.text;
  const Matrix linear = text_matrix.Linear().Narrow();
  const FixedPoint char_step = Scaled(Axis(linear), style.char_spacing * style.horizontal_scaling);
  char_step_ = char_step;
  const FixedPoint word_step = Scaled(Axis(linear), style.word_spacing * style.horizontal_scaling);
  const FixedPoint em = Axis(glyph_matrix_);
  const FixedPoint start = Narrow(WidePoint{text_matrix.e, text_matrix.f} - origin_) + rise_;

  im::GlyphPlacement* const first = glyphs_ + glyph_count_;
  im::GlyphPlacement* next = first;
  FixedPoint pen = start;
  while (!text.empty()) {
    const text::GlyphMetrics metrics = walk.NextGlyph(ctx, text);
    const FixedPoint origin =
        is_vertical_ ? pen - TransformVector(metrics.vertical_origin, glyph_matrix_) : pen;
    FixedPoint after = pen + Scaled(em, is_vertical_ ? metrics.w1y : metrics.w0) + char_step;
    if (metrics.is_word_space) {
      after = after + word_step;
    } else {
      has_non_space_ = true;
    }
    *next++ = {metrics.glyph, origin, pen, after};
    pen = after;
  }

  glyph_count_ = static_cast<size_t>(next - glyphs_);
  strings_[string_count_++] = {first, next};
  Translate(text_matrix, pen - start);
}

void GlyphRunState::Adjust(WideMatrix& text_matrix, WideFixed thousandths) const {
  // One thousandth has too few digits in 16.16, so the number lends it eight bits. That is a little short,
  // and beyond 16.16, where it would be short by ems, the division is exact instead.
  constexpr int kLentBits = 8;
  const WideFixed ems = thousandths.FitsFixed()
                            ? WideFixed::FromRaw(thousandths.raw >> kLentBits) * WideFixed::From(0.256_fx)
                            : WideFixed::FromRaw(thousandths.raw / 1000);
  const FixedPoint em = Axis(glyph_matrix_);
  text_matrix.e -= WideFixed::From(em.x) * ems;
  text_matrix.f -= WideFixed::From(em.y) * ems;
}

GlyphRunState::BoxVectors GlyphRunState::GetBoxVectors() const {
  const BoxVectors& box = is_vertical_ ? kVerticalBox : kHorizontalBox;
  const Matrix to_device = GlyphToDevice();
  return {TransformVector(box.top, to_device), TransformVector(box.bottom, to_device)};
}

void GlyphRunState::AppendBoxQuad(PathPoints& path, FixedPoint from, FixedPoint to, Fixed16_16 scale) const {
  if (from == to) return;
  const BoxVectors box = GetBoxVectors();
  const FixedPoint top = Scaled(box.top, scale);
  const FixedPoint bottom = Scaled(box.bottom, scale);
  AppendPathPoint(path, PathCode::MoveTo, from + top);
  AppendPathPoint(path, PathCode::LineTo, to + top);
  AppendPathPoint(path, PathCode::LineTo, to + bottom);
  AppendPathPoint(path, PathCode::LineTo, from + bottom);
  AppendPathPoint(path, PathCode::Close);
}

}  // namespace qv::pdf::render
