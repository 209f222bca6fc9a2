#pragma once

#include <array>

#include "pdf/content/dl_consumer.h"
#include "pdf/content/nested_list_player.h"
#include "pdf/render/font_and_color_caches.h"
#include "pdf/render/glyph_run_state.h"
#include "pdf/render/gstate.h"
#include "pdf/render/nested_work.h"

namespace qv::pdf::render {

/// What a consumer has just dealt with, for `AfterEntry`.
enum class EntryKind { Text, Image, Other };

/// A consumer that follows the graphics state and the text matrices through q, forms and glyph procedures,
/// and paints nothing: the base of the renderer and of text extraction. A subclass shows the text.
///
/// Every operation here that stands for an entry of the list ends by calling `AfterEntry`. Forms, glyph
/// procedures and pattern cells that nest too deeply raise `StackExhausted`. A drawing whose forms and glyph
/// procedures cost more than `kMostWork`, or whose nested content decodes to more than
/// `DisplayList::kMostDecodedBytes`, raises `LimitExceeded`.
class GStateConsumer : public content::DLConsumer, public content::NestedListPlayer {
 public:
  /// Forms that draw each other twice or more take twice as long with every level, and never end. So a
  /// drawing counts the work of the content that it plays within itself: each form or glyph procedure costs
  /// as much as opening it takes, `kWorkPerPlay` records' worth, and then each record that it holds. The
  /// limit is about a fifth of a second of trivial forms, a few seconds under the sanitizers. Real drawings
  /// stay below it: a plot may play some thousands of forms, a page of Type 3 text some thousands of glyphs,
  /// and a map tens of thousands of small symbols.
  static constexpr int64_t kWorkPerPlay = 32;
  static constexpr int64_t kMostWork = 1'500'000;

  const content::ContentRecord& GetContentRecord() final { return scope_->record; }
  pdfcolor::ColorSpaceContext& GetColorSpaceContext() final { return caches_.color_spaces; }

  void GSave(content::DLSegment& segment, content::DLReplayCursors& cursors) override;
  void BeginTextObject(content::DLSegment& segment, content::DLReplayCursors& cursors,
                       content::TextObjectStart start) override;
  void PassOver() override {}
  /// The form's box clips as `ClipToFormBox` says.
  void DrawForm(std::string_view name, const WideMatrix& matrix, const Rect<WideFixed>& bbox) override;
  void PlayNestedList(content::DisplayList& list) override;
  int64_t DecodeAllowance() const final;

  void SetExtGState(const content::ExtGState& parameters) override;
  void SetRenderingIntent(RenderingIntent intent) override { Set(state_->intent, intent); }
  void SetColorSpace(PaintRole role, std::string_view name) override;
  void SetColor(PaintRole role, std::span<const Fixed16_16> components,
                std::optional<std::string_view> pattern_name) override;
  void ConcatMatrix(const WideMatrix& matrix) override;
  void SetLineWidth(WideFixed width) override {
    state_->SetLineWidth(width);
    EndEntry();
  }
  void SetLineCap(LineCap cap) override { Set(state_->line.cap, cap); }
  void SetLineJoin(LineJoin join) override { Set(state_->line.join, join); }
  void SetMiterLimit(Fixed16_16 limit) override { Set(state_->line.miter_limit, limit); }
  void SetDash(const content::DashPattern& dash) override;
  void SetFlatness(Fixed16_16 /*flatness*/) override { EndEntry(); }

  void SetCharSpacing(Fixed16_16 spacing) override { Set(state_->text.char_spacing, spacing); }
  void SetWordSpacing(Fixed16_16 spacing) override { Set(state_->text.word_spacing, spacing); }
  void SetHorizontalScaling(Fixed16_16 scale) override { Set(state_->text.horizontal_scaling, scale); }
  void SetLeading(Fixed16_16 leading) override { Set(state_->text.leading, leading); }
  void SetTextRenderingMode(content::TextRenderingMode mode) override { Set(state_->text.mode, mode); }
  void SetTextRise(Fixed16_16 rise) override { Set(state_->text.rise, rise); }
  void MoveTextPosition(WidePoint offset, bool set_leading) override;
  void SetTextMatrix(const WideMatrix& matrix) override;
  void NextLine() override { MoveTextPosition(Widen({0_fx, -state_->text.leading}), false); }
  /// A name that the resources lack leaves the font and its size as they are.
  void SetFont(Fixed16_16 size, std::string_view name) override;

  void PassHiddenText(std::span<const store::Value> elements) override;
  void BeginMarkedContent() override { EndEntry(); }
  void BeginActualText(store::ByteSpan /*text*/) override { BeginMarkedContent(); }
  void EndMarkedContent() override { EndEntry(); }
  bool IsPathVisible(const FixedRect& /*bounds*/, const PathFrame& /*frame*/, bool /*stroke*/) override {
    return false;
  }
  void PaintPath(content::DLReplayCursors&, const content::PaintedPath&) override { EndEntry(); }
  void DrawImageXObject(std::string_view /*name*/) override { AfterEntry(EntryKind::Image); }
  void DrawInlineImage(const content::InlineImage&) override { AfterEntry(EntryKind::Image); }
  void DrawShading(const store::Object& /*shading*/) override { EndEntry(); }

  // What the layers of a consumer ask of one another; the replay calls none of these.
  virtual void OnBeginText() {}
  /// Plays a form within its box, given in the space of the current state, which is the form's own. Only a
  /// consumer that paints needs to clip.
  virtual void ClipToFormBox(const Rect<WideFixed>& /*box*/, FunctionRef<void()> play) { play(); }
  /// A consumer that clips to the text plays the rest of the segment's parent before it returns.
  virtual void EndTextObject(content::DLSegment&, content::DLReplayCursors&) {}
  virtual void AfterEntry(EntryKind /*kind*/) {}
  virtual void NotifyPainted(const IntRect& /*dirty*/) {}

 protected:
  /// Starts from a copy of `initial_state`, whose matrix is also the one that places patterns. `record` is
  /// that of the list to be played, which lies `nesting` contents deep within a page.
  /// `nested`, when given, is the count of a drawing that this one is part of.
  GStateConsumer(AppContext& ctx, const FontAndColorCaches& caches, const GState& initial_state,
                 const content::ContentRecord& record, int32_t nesting = 0, NestedWork* nested = nullptr);
  ~GStateConsumer() = default;

  AppContext& Context() const { return ctx_; }
  GState& State() const { return *state_; }
  WideMatrix& TextMatrix() { return text_matrix_; }

  /// These lay the text out in the current font, and move the text matrix past it; see `GlyphRunState`.
  GlyphRunState LayoutText(store::ByteSpan text) {
    return GlyphRunState::LayoutText(ctx_, *state_, text_matrix_, text);
  }
  GlyphRunState LayoutTextArray(std::span<const store::Value> elements) {
    return GlyphRunState::LayoutTextArray(ctx_, *state_, text_matrix_, elements);
  }

  /// Plays the procedure of each glyph in its place, for a font that draws its glyphs directly.
  void PlayGlyphProcedures(const GlyphRunState& run);

  /// The nesting of content that the current content calls on. Raises `StackExhausted` if that is too deep.
  int32_t InnerNesting() const;
  /// What the drawing has spent on nested content so far.
  NestedWork& Nested() const { return nested_; }

 private:
  /// What holds for the length of one content stream.
  struct ContentScope {
    const content::ContentRecord& record;
    WideMatrix pattern_base_matrix;
    int32_t nesting;
    /// The meanings of DeviceGray, DeviceRGB and DeviceCMYK here, once they have been asked for.
    std::array<pdfcolor::ColorSpaceRecord, 3> device_spaces{};
  };

  void PlayContent(content::DisplayList& list, GState& state, const WideMatrix& pattern_base_matrix);
  void CountWork(int64_t work);
  void EndEntry() { AfterEntry(EntryKind::Other); }

  template <class T>
  void Set(T& parameter, T value) {
    parameter = value;
    EndEntry();
  }

  AppContext& ctx_;
  FontAndColorCaches caches_;
  GState outermost_state_;
  GState* state_ = &outermost_state_;
  ContentScope outermost_scope_;
  ContentScope* scope_ = &outermost_scope_;
  WideMatrix text_matrix_;
  WideMatrix line_matrix_;
  NestedWork own_nested_;
  NestedWork& nested_;
};

}  // namespace qv::pdf::render
