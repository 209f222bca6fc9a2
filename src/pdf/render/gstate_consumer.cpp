#include "pdf/render/gstate_consumer.h"

#include "pdf/content/replay.h"
#include "pdf/pdfcolor/color_space_factory.h"
#include "pdf/store/document_store.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::render {
namespace {

using content::DeviceSpace;

/// Every level keeps a parser and a decompressor open, so memory would run out long before the stack.
constexpr int32_t kMaxNesting = 40;

constexpr std::array kDeviceSpaceNames = {NameOf(DeviceSpace::Gray), NameOf(DeviceSpace::Rgb),
                                          NameOf(DeviceSpace::Cmyk)};

}  // namespace

GStateConsumer::GStateConsumer(AppContext& ctx, const FontAndColorCaches& caches, const GState& initial_state,
                               const content::ContentRecord& record, int32_t nesting, NestedWork* nested)
    : ctx_(ctx),
      caches_(caches),
      outermost_state_(initial_state),
      outermost_scope_{record, initial_state.WideCtm(), nesting},
      nested_(nested ? *nested : own_nested_) {}

void GStateConsumer::GSave(content::DLSegment& segment, content::DLReplayCursors& cursors) {
  RunWithEnoughStack(ctx_, [&] {
    GState copy = *state_;
    const ScopedValue current(state_, &copy);
    PlaySegment(segment, *this, cursors);
  });
  EndEntry();
}

void GStateConsumer::BeginTextObject(content::DLSegment& segment, content::DLReplayCursors& cursors,
                                     content::TextObjectStart start) {
  // A BT starts afresh even where a Tm stood before it, as every reader places that text. Text shown without
  // a BT goes on from the matrices that positioning has left. An object that no ET ends is empty, and its
  // text is shown after it.
  if (start == content::TextObjectStart::AtIdentity) text_matrix_ = line_matrix_ = {};
  OnBeginText();
  PlaySegment(segment, *this, cursors);
  EndTextObject(segment, cursors);
  EndEntry();
}

void GStateConsumer::DrawForm(std::string_view name, const WideMatrix& matrix, const Rect<WideFixed>& bbox) {
  const content::Resources& resources = scope_->record.GetResources();
  const store::Dictionary form = content::FindResourceObject(ctx_, resources, "XObject", name);
  content::DisplayList list(ctx_, New<content::FormXObjectContentRecord>(ctx_, resources, form),
                            caches_.color_spaces, nullptr, DecodeAllowance());
  GState copy = *state_;
  if (matrix != WideMatrix{}) copy.ConcatMatrix(matrix);
  {
    const ScopedValue current(state_, &copy);
    ClipToFormBox(bbox, [&] { PlayContent(list, copy, copy.WideCtm()); });
  }
  EndEntry();
}

void GStateConsumer::PlayNestedList(content::DisplayList& list) {
  GState copy = *state_;
  PlayContent(list, copy, scope_->pattern_base_matrix);
}

void GStateConsumer::PlayContent(content::DisplayList& list, GState& state,
                                 const WideMatrix& pattern_base_matrix) {
  CountWork(kWorkPerPlay);
  ContentScope scope{list.Record(), pattern_base_matrix, InnerNesting()};
  const ScopedValue current_scope(scope_, &scope);
  const ScopedValue current_state(state_, &state);
  // Each content has text matrices of its own: a form or a glyph procedure neither sees nor moves its
  // caller's.
  const ScopedValue own_text_matrix(text_matrix_, WideMatrix{});
  const ScopedValue own_line_matrix(line_matrix_, WideMatrix{});
  PlayDisplayList(list, *this);
  // Whatever it played within itself has been counted already.
  nested_.decoded += list.DecodedBytes();
  CountWork(static_cast<int64_t>(list.Storage().opcodes.size()));
}

void GStateConsumer::CountWork(int64_t work) {
  nested_.work += work;
  if (nested_.work > kMostWork) ThrowError(ctx_, RuntimeCode::LimitExceeded);
}

int64_t GStateConsumer::DecodeAllowance() const {
  return content::DisplayList::kMostDecodedBytes - nested_.decoded;
}

int32_t GStateConsumer::InnerNesting() const {
  CheckStack(ctx_);
  if (scope_->nesting >= kMaxNesting) ThrowError(ctx_, RuntimeCode::StackExhausted);
  return scope_->nesting + 1;
}

void GStateConsumer::PlayGlyphProcedures(const GlyphRunState& run) {
  const text::PDFFont& font = *state_->GetFont();
  for (const im::GlyphPlacement& placement : run.Glyphs()) {
    const TransientHeap::Frame frame(ctx_.Arena());
    GState copy = *state_;
    // The origins are in the frame of the run.
    const Matrix to_glyph =
        MatrixConcat(run.GlyphMatrix(), Matrix::Translation(placement.origin.x, placement.origin.y));
    copy.ConcatMatrix(WideMatrixConcat(WideMatrix::From(to_glyph), run.Frame().Apply(WideMatrix{})));
    copy.ConcatMatrix(WideMatrix::From(font.GetFontMatrix()));
    const ScopedValue current(state_, &copy);
    font.DrawGlyph(ctx_, *this, placement.glyph, scope_->record.GetResources());
  }
}

void GStateConsumer::PassHiddenText(std::span<const store::Value> elements) {
  // Without a font there is nothing to move by, and nothing shows to say so.
  if (state_->HasFont()) LayoutTextArray(elements);
  AfterEntry(EntryKind::Text);
}

void GStateConsumer::SetExtGState(const content::ExtGState& parameters) {
  state_->Apply(parameters);
  if (const auto& font = parameters.font) {
    const store::Dictionary dictionary = font->store->GetObject(font->dictionary).AsDictionary();
    state_->SetFont(FindOrCreatePDFFont(caches_.fonts, dictionary), font->size);
  }
  EndEntry();
}

void GStateConsumer::SetColorSpace(PaintRole role, std::string_view name) {
  const auto resolve = [&] {
    return pdfcolor::ResolveColorSpace(ctx_, name, scope_->record.GetResources(), caches_.color_spaces);
  };
  const size_t family = std::ranges::find(kDeviceSpaceNames, name) - kDeviceSpaceNames.begin();
  if (family < kDeviceSpaceNames.size()) {
    pdfcolor::ColorSpaceRecord& known = scope_->device_spaces[family];
    if (known.kind == pdfcolor::ColorSpaceKind::NotSet) known = resolve();
    state_->GetColor(role).SetColorSpace(known);
  } else {
    state_->GetColor(role).SetColorSpace(resolve());
  }
  EndEntry();
}

void GStateConsumer::SetColor(PaintRole role, std::span<const Fixed16_16> components,
                              std::optional<std::string_view> pattern_name) {
  SharedRef<PatternBinding> pattern;
  if (pattern_name) {
    pattern =
        New<PatternBinding>(ctx_, *pattern_name, scope_->record.GetResources(), scope_->pattern_base_matrix);
  }
  state_->GetColor(role).SetColor(ctx_, components, pattern);
  EndEntry();
}

void GStateConsumer::ConcatMatrix(const WideMatrix& matrix) {
  state_->ConcatMatrix(matrix);
  EndEntry();
}

void GStateConsumer::SetDash(const content::DashPattern& dash) {
  state_->SetDash(dash);
  EndEntry();
}

void GStateConsumer::MoveTextPosition(WidePoint offset, bool set_leading) {
  if (set_leading) state_->text.leading = -offset.y.Narrow();
  text_matrix_ = line_matrix_ = TranslatedMatrix(offset, line_matrix_);
  EndEntry();
}

void GStateConsumer::SetTextMatrix(const WideMatrix& matrix) {
  text_matrix_ = line_matrix_ = matrix;
  EndEntry();
}

void GStateConsumer::SetFont(Fixed16_16 size, std::string_view name) {
  if (const auto font =
          content::FindOptionalResourceDictionary(scope_->record.GetResources(), "Font", name)) {
    state_->SetFont(FindOrCreatePDFFont(caches_.fonts, *font), size);
  } else if (!state_->HasFont()) {
    // The font that went before stays; with none, the text is left out and what follows it is not.
    state_->SetFont(text::MakeMissingPDFFont(ctx_), size);
  }
  EndEntry();
}

}  // namespace qv::pdf::render
