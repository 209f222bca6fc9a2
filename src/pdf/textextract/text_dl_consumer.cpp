/*
 * Replays the display list of one page and turns its text entries into hook calls for gaps, glyphs
 * and characters. An entry is laid out as a glyph run, then its strings are walked in step with
 * the font's Unicode map, and what each glyph stands for is normalised. `position_` is the shared
 * cursor: a text entry advances it even where its text is skipped, so that consumers with
 * different hooks agree on positions. The marked-content calls keep a depth that decides whether
 * characters come from the font or from an ActualText.
 */
#include "pdf/textextract/text_dl_consumer.h"

#include "pdf/content/replay.h"
#include "pdf/document/page_geometry.h"
#include "pdf/document/page_tree.h"
#include "pdf/document/prepare.h"
#include "pdf/textextract/text_string.h"
#include "pdf/textextract/utf16_iterator.h"

namespace qv::pdf::textextract {
namespace {

constexpr ErrorRecord kStopped("TextExtract", 0);

constexpr char32_t kSoftHyphen = 0x00AD;

constexpr size_t kMaxCharactersPerGlyph = std::numeric_limits<decltype(TextPosition::character)>::max();

/// The device is the page's space as the viewer sees it, and has neither pixels nor colours.
render::GState InitialState(AppContext& ctx, WidePoint origin) {
  render::GState state(ctx, WideMatrix{}, IntRect{}, pdfcolor::ColorSpaceRecord{});
  // With an origin of (10, 20), the page's point (10, 20) lands on (0, 0).
  if (origin != WidePoint{}) state.ConcatMatrix(WideMatrix::Translation({-origin.x, -origin.y}));
  return state;
}

}  // namespace

struct TextDLConsumer::PageContent {
  SharedRef<content::DisplayList> list;
  WidePoint origin;
};

// Static, because it runs before there is an object: the base class already needs the list's
// context and record, so the public constructor delegates to the private one with this result.
TextDLConsumer::PageContent TextDLConsumer::FindPageContent(const TextExtractContext& context, int32_t page) {
  document::PreparePage(context.store, page);
  const store::Dictionary dictionary = document::GetPage(context.store, page);
  return {context.page_lists.Lookup(dictionary), document::GetPageOrigin(dictionary)};
}

// Divides the advance before the run's matrix is applied, so the points follow rotated text too.
// `whole` must not be 0. Of two characters, the first goes from 0 / 2 to 1 / 2 and the second from
// there to 2 / 2, the glyph's end.
FixedPoint TextGlyph::PointAlongGlyph(int32_t part, int32_t whole) const {
  const FixedPoint advance = placement.pen_after - placement.pen_before;
  const Fixed16_16 share = Fixed16_16::FromInt(part) / whole;
  return TransformPoint(placement.pen_before + FixedPoint{advance.x * share, advance.y * share}, run.Ctm());
}

TextDLConsumer::TextDLConsumer(const TextExtractContext& context, int32_t page, Normalization normalization,
                               Gaps gaps)
    : TextDLConsumer(context, page, normalization, gaps, FindPageContent(context, page)) {}

TextDLConsumer::TextDLConsumer(const TextExtractContext& context, int32_t page, Normalization normalization,
                               Gaps gaps, const PageContent& content)
    : GStateConsumer(content.list->Context(), context.caches,
                     InitialState(content.list->Context(), content.origin), content.list->Record()),
      list_(content.list),
      unicode_maps_(context.unicode_maps),
      normalization_(normalization),
      position_{page},
      characters_(content.list->Context()),
      actual_text_(content.list->Context()),
      reports_gaps_(gaps == Gaps::Reported) {}

void TextDLConsumer::RunTextConsumer() {
  const auto error = Try(Context(), [&] { render::PlayDisplayList(*list_, *this); });
  // `Stop` raises an error to leave the replay from inside a hook; here it becomes a normal
  // return, and other errors go on to the caller.
  if (error && !error->Is(kStopped)) ThrowError(Context(), *error);
}

void TextDLConsumer::Stop() const { ThrowError(Context(), kStopped); }

void TextDLConsumer::ShowText(store::ByteSpan text, content::TextPositionRecord& position) {
  const store::Value only_string[] = {store::Value::MakeString(text)};
  ShowTextArray(only_string, position);
}

void TextDLConsumer::ShowTextArray(std::span<const store::Value> elements, content::TextPositionRecord&) {
  // Text that cannot be read is laid out too, since it moves what follows it.
  ProcessRun(LayoutTextArray(elements), elements);
  // Counts the entry even where `ProcessRun` returned early, and takes string, glyph and character
  // back to 0.
  AfterEntry(render::EntryKind::Text);
}

void TextDLConsumer::ProcessRun(const GlyphRun& run, std::span<const store::Value> elements) {
  if (run.Glyphs().empty()) return;
  const text::CharCodeMapRef map = unicode_maps_.Lookup(State().GetFont()->Dictionary());
  // An ActualText tells what glyphs stand for where their font cannot.
  if (!map->IsValid() && actual_depth_ == 0) return;
  // The key is replaced before `BeginRun` is asked, so a run that the hook declines still counts
  // as the previous one. Runs dropped above leave the key as it was.
  const GlyphRunKey previous = std::exchange(previous_run_, GlyphRunKey(run));
  if (previous_run_.Repeats(previous) || !BeginRun(run)) return;
  if (reports_gaps_) gaps_.BeginRun(run, SpaceWidth(*map));

  for (const store::Value& element : elements) {
    // Numbers are passed over, as the layout has used them already: in [(A) -300 (B)], B is string
    // 1, which is also its index in `run.Strings()`.
    if (element.IsString()) ProcessString(run, element.AsString(Context()), *map);
  }
  EndRun(run);
}

Fixed16_16 TextDLConsumer::SpaceWidth(const text::CharCodeMap& map) {
  const text::PDFFontRef& font = State().GetFont();
  if (font == spaced_font_) return space_width_;
  // The font is remembered before its width is known, so that a result of 0 is cached as well.
  spaced_font_ = font;
  space_width_ = {};
  // Only a simple font has a code of its own for the space, whose width the font then tells.
  const auto* walk = dynamic_cast<const text::SimpleGlyphInfo*>(&font->Walk());
  if (!walk) return space_width_;
  constexpr uint8_t kSpace[] = {text::kSpaceCode};
  store::ByteSpan code = kSpace;
  const text::CharCodeMapping mapping = map.MapNext(code);
  const std::span<const uint32_t> meaning = mapping.Values();
  // `MapNext` takes the bytes it reads off the span, so the font needs it set anew.
  code = kSpace;
  // The code must mean exactly one U+0020; otherwise its width is that of some other text.
  if (meaning.size() == 1 && meaning[0] == U' ') space_width_ = walk->NextGlyph(Context(), code).w0;
  return space_width_;
}

void TextDLConsumer::ProcessString(const GlyphRun& run, store::ByteSpan text, const text::CharCodeMap& map) {
  const im::GlyphPlacementList placements = run.Strings()[position_.string];
  bool spaces_each_glyph = false;
  if (reports_gaps_ && !placements.empty()) {
    // The start is tested against the end of the text before, so this must precede `EndString`,
    // which records the new end.
    if (gaps_.IsApart(TextGlyph{run, placements.front()}.StartPoint())) ReportGap();
    gaps_.EndString(TextGlyph{run, placements.back()}.EndPoint());
    spaces_each_glyph = gaps_.SpacesEachGlyph();
  }
  for (const im::GlyphPlacement& placement : placements) {
    // The Unicode map may divide the string into other codes than the font does.
    if (text.empty()) break;
    // The room before the first glyph was settled above, with the string.
    if (spaces_each_glyph && &placement != &placements.front()) ReportGap();
    const text::CharCodeMapping mapping = map.MapNext(text);
    const TextGlyph glyph = {run, placement};
    // Every consumer gives the ActualText to the same glyph, whether it looks into that glyph or not.
    bool carries_actual_text = false;
    if (actual_depth_ > 0) [[unlikely]]
      carries_actual_text = std::exchange(actual_pending_, false);
    if (BeginGlyph(glyph))
      ProcessGlyph(glyph, mapping.Values(), &placement == &run.Glyphs().back(), carries_actual_text);
    // Glyphs that `BeginGlyph` declines are counted too.
    position_ = position_.NextGlyph();
  }
  // Strings inside the ActualText, such as the drawn hyphen, leave the flag alone; the first
  // string after it uses it up.
  if (actual_depth_ == 0) joins_next_ = false;
  position_ = position_.NextString();
}

void TextDLConsumer::ProcessGlyph(const TextGlyph& glyph, std::span<const uint32_t> units, bool ends_entry,
                                  bool carries_actual_text) {
  // Later glyphs of an ActualText take neither branch below, so they stay empty and cause no
  // `OnCharacter`.
  characters_.Clear();
  if (actual_depth_ == 0) [[likely]] {
    for (Utf16Iterator reader(units); !reader.AtEnd(); reader.Advance()) {
      NormalizeChar(characters_, reader.CodePoint(), normalization_);
    }
  } else if (carries_actual_text) {
    characters_.Assign(actual_text_.Span());
  }
  // The loop counts in a `uint8_t`: 255 characters leave it at 255, a 256th would wrap it to 0.
  if (characters_.size() > kMaxCharactersPerGlyph) ThrowError(Context(), RuntimeCode::OperationFailed);

  const auto count = static_cast<int32_t>(characters_.size());
  for (int32_t i = 0; i < count; ++i, ++position_.character) {
    OnCharacter({characters_[i], ends_entry && i == count - 1, glyph, i, count});
  }
}

void TextDLConsumer::BeginMarkedContent() {
  if (actual_depth_ > 0) {
    ++actual_depth_;
  } else {
    OnMarkedContent();
  }
  GStateConsumer::BeginMarkedContent();
}

void TextDLConsumer::BeginActualText(store::ByteSpan text) {
  // A nested ActualText only adds a level, and its own text is dropped.
  if (actual_depth_ > 0) return BeginMarkedContent();
  OpenActualText(text);
  actual_depth_ = 1;
  GStateConsumer::BeginMarkedContent();
}

// An ActualText with one nested level goes from depth 2 to 1 to 0, and only the last step closes
// it.
void TextDLConsumer::EndMarkedContent() {
  if (actual_depth_ == 0) {
    OnMarkedContent();
  } else if (--actual_depth_ == 0) {
    CloseActualText();
  }
  GStateConsumer::EndMarkedContent();
}

void TextDLConsumer::OpenActualText(store::ByteSpan text) {
  actual_text_.Clear();
  bool has_soft_hyphen = false;
  ForEachTextStringCharacter(text, [&](char32_t c) {
    has_soft_hyphen |= c == kSoftHyphen;
    NormalizeChar(actual_text_, c, normalization_);
  });
  // Set even if nothing is left of the text, so that the first glyph still takes it and the room
  // before that glyph can still be reported.
  actual_pending_ = true;
  // A soft hyphen where a line breaks a word: the word goes on after the room that the break leaves.
  joins_next_ = has_soft_hyphen && actual_text_.empty();
}

void TextDLConsumer::CloseActualText() {
  // False already if a glyph took the text, which must not be handed on twice.
  if (!std::exchange(actual_pending_, false)) return;
  for (size_t i = 0; i < actual_text_.size(); ++i, ++position_.character) OnTextWithoutGlyph(actual_text_[i]);
}

}  // namespace qv::pdf::textextract
