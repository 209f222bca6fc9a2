// Plays a page without painting it, and hands on its text run by run, glyph by glyph, character by character.
#pragma once

#include "pdf/render/gstate_consumer.h"
#include "pdf/textextract/characters.h"
#include "pdf/textextract/glyph_run_key.h"
#include "pdf/textextract/text_extract_context.h"
#include "pdf/textextract/text_position.h"
#include "pdf/textextract/word_gaps.h"

namespace qv::pdf::textextract {

using GlyphRun = render::GlyphRunState;

/// A glyph in its place on the page.
struct TextGlyph {
  /// The point of the page that lies `part / whole` of the way along the glyph's advance.
  FixedPoint PointAlongGlyph(int32_t part, int32_t whole) const;
  FixedPoint StartPoint() const { return TransformPoint(placement.pen_before, run.Ctm()); }
  FixedPoint EndPoint() const { return TransformPoint(placement.pen_after, run.Ctm()); }

  const GlyphRun& run;
  const im::GlyphPlacement& placement;
};

/// One of the normalised characters that a glyph stands for. They share its advance evenly.
struct TextCharacter {
  FixedPoint StartPoint() const { return glyph.PointAlongGlyph(index, count); }
  FixedPoint EndPoint() const { return glyph.PointAlongGlyph(index + 1, count); }

  char32_t value;
  /// It is the last of its Tj or TJ.
  bool ends_entry;
  const TextGlyph& glyph;
  int32_t index;
  int32_t count;
};

/// Whether a consumer hears of the room that the pen leaves between words (`TextDLConsumer::OnGap`).
enum class Gaps : bool { Ignored, Reported };

/// Plays one page without painting it, and hands its text to a subclass: run by run, glyph by glyph and
/// character by character, in the order of the content. Points are in the page's space as the viewer sees it,
/// less the origin of `document::PageGeometry`.
///
/// The hooks see nothing of a run that repeats the one before it, nor of text in a font that is not usable or
/// whose characters are not known.
///
/// Marked content with an ActualText stands for its glyphs: the first glyph inside it has the characters of the
/// ActualText, the others none, whatever their font says; nested marked content takes the outermost. One that
/// shows no glyph, as a formula drawn with paths, hands its characters to `OnTextWithoutGlyph`.
class TextDLConsumer : public render::GStateConsumer {
 public:
  /// Plays the page, once. May yield. Raises what the content and the hooks raise, and `OperationFailed` for
  /// a glyph of more than 255 characters.
  void RunTextConsumer();

  void ShowText(store::ByteSpan text, content::TextPositionRecord& position) final;
  void ShowTextArray(std::span<const store::Value> elements, content::TextPositionRecord& position) final;
  void AfterEntry(render::EntryKind /*kind*/) final { position_ = position_.NextEntry(); }

  void BeginMarkedContent() final;
  void BeginActualText(store::ByteSpan text) final;
  void EndMarkedContent() final;

  // Colours mean nothing to text, and building their spaces can take longer than reading the page.
  void SetColorSpace(content::PaintRole, std::string_view) final { AfterEntry(render::EntryKind::Other); }
  void SetColor(content::PaintRole, std::span<const Fixed16_16>, std::optional<std::string_view>) final {
    AfterEntry(render::EntryKind::Other);
  }

 protected:
  /// Finds the page's display list, which may yield and raise.
  TextDLConsumer(const TextExtractContext& context, int32_t page, Normalization normalization = {},
                 Gaps gaps = Gaps::Ignored);
  ~TextDLConsumer() = default;

  /// The start of the run, glyph or character that a hook is called for.
  const TextPosition& Position() const { return position_; }

  /// For a hook that has seen enough: `RunTextConsumer` returns at once.
  [[noreturn]] void Stop() const;

  /// The run has a glyph at least. Returns whether to go through its glyphs.
  virtual bool BeginRun(const GlyphRun& /*run*/) { return true; }
  /// Follows the glyphs of a run that `BeginRun` accepted.
  virtual void EndRun(const GlyphRun& /*run*/) {}
  /// Returns whether to go through its characters.
  virtual bool BeginGlyph(const TextGlyph& /*glyph*/) { return true; }
  virtual void OnCharacter(const TextCharacter& character) = 0;
  /// Comes before the glyphs of a string that starts apart from where the text before it ended, as words
  /// and lines are parted without a space (`WordGaps`); the position is that of the string's first glyph.
  virtual void OnGap() {}
  /// At the end of marked content with an ActualText and no glyph, for each of its characters; the position is
  /// that of the end of the marked content.
  virtual void OnTextWithoutGlyph(char32_t /*value*/) {}
  /// At the beginning and end of marked content, except where it lies within an ActualText or bears one.
  virtual void OnMarkedContent() {}

 private:
  /// The display list of a page, and where the viewer's space of it begins.
  struct PageContent;
  static PageContent FindPageContent(const TextExtractContext& context, int32_t page);
  TextDLConsumer(const TextExtractContext& context, int32_t page, Normalization normalization, Gaps gaps,
                 const PageContent& content);

  /// The advance of the current font's space in ems, or 0 where it shows none.
  Fixed16_16 SpaceWidth(const text::CharCodeMap& map);

  void ProcessRun(const GlyphRun& run, std::span<const store::Value> elements);
  void ProcessString(const GlyphRun& run, store::ByteSpan text, const text::CharCodeMap& map);
  void ProcessGlyph(const TextGlyph& glyph, std::span<const uint32_t> units, bool ends_entry,
                    bool carries_actual_text);
  void OpenActualText(store::ByteSpan text);
  void CloseActualText();
  /// Inside an ActualText, the room between glyphs is no text; after one that reads as nothing but a soft
  /// hyphen, the room before the next string is not either.
  void ReportGap() {
    if ((actual_depth_ == 0 || actual_pending_) && !joins_next_) OnGap();
  }

  SharedRef<content::DisplayList> list_;
  UnicodeMapCache& unicode_maps_;
  Normalization normalization_;
  TextPosition position_;
  GlyphRunKey previous_run_;
  Characters characters_;  ///< Those of the current glyph.

  Characters actual_text_;   ///< Of the outermost open marked content with an ActualText,
  int32_t actual_depth_ = 0;  ///< which is this many levels deep from there, 0 where there is none,
  bool actual_pending_ = false;  ///< and whose text no glyph has taken yet.
  bool joins_next_ = false;

  bool reports_gaps_;
  WordGaps gaps_;
  text::PDFFontRef spaced_font_;  ///< The font that `space_width_` is of.
  Fixed16_16 space_width_;
};

}  // namespace qv::pdf::textextract
