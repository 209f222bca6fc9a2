#pragma once

#include "pdf/textextract/reading_order.h"
#include "pdf/textextract/search_window.h"
#include "pdf/textextract/text_dl_consumer.h"

namespace qv::pdf::textextract {

/// Feeds the text of a page to a search window, in reading order, for as long as the window wants more.
class SearchDLConsumer final : public TextDLConsumer, private ReadingOrderSink {
 public:
  SearchDLConsumer(const TextExtractContext& context, int32_t page, SearchWindow& window)
      : TextDLConsumer(context, page, window.Pattern().GetNormalization(), Gaps::Reported),
        window_(window),
        order_(Context(), *this) {}

  /// Plays the page, once, and hands on the last of its text.
  void RunTextConsumer() {
    TextDLConsumer::RunTextConsumer();
    // The window may have seen enough of the page before.
    order_.EndPage();
  }

 private:
  bool BeginRun(const GlyphRun& run) override {
    if (order_.BeginRun(run)) Stop();
    return true;
  }
  void OnCharacter(const TextCharacter& character) override {
    const bool enough = order_.Passes(character.value)
                            ? window_.AddChar(character.value, Position(), character.ends_entry)
                            : order_.Gather(character, Position());
    if (enough) Stop();
  }
  void OnGap() override {
    if (order_.AddGap()) Stop();
  }
  void OnTextWithoutGlyph(char32_t value) override {
    if (order_.AddText(value, Position())) Stop();
  }
  // Marked content is often all that parts one paragraph or table cell from the next.
  void OnMarkedContent() override {
    if (order_.AddBoundary()) Stop();
  }

  bool TakeCharacter(char32_t value, const TextPosition& position, bool ends_entry) override {
    return window_.AddChar(value, position, ends_entry);
  }
  void TakeGap() override { window_.AddGap(); }
  void TakeBoundary() override { window_.AddBoundary(); }

  SearchWindow& window_;
  ReadingOrder order_;
};

}  // namespace qv::pdf::textextract
