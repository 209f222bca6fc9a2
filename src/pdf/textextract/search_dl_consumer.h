#pragma once

#include "pdf/textextract/search_window.h"
#include "pdf/textextract/text_dl_consumer.h"

namespace qv::pdf::textextract {

/// Feeds the text of a page to a search window, for as long as the window wants more.
class SearchDLConsumer final : public TextDLConsumer {
 public:
  SearchDLConsumer(const TextExtractContext& context, int32_t page, SearchWindow& window)
      : TextDLConsumer(context, page, window.Pattern().GetNormalization(), Gaps::Reported), window_(window) {}

 private:
  // Marked content is often all that parts one paragraph or table cell from the next.
  void OnMarkedContent() override { window_.AddBoundary(); }

  void OnCharacter(const TextCharacter& character) override {
    if (window_.AddChar(character.value, Position(), character.ends_entry)) Stop();
  }
  void OnGap() override { window_.AddGap(); }
  void OnTextWithoutGlyph(char32_t value) override {
    if (window_.AddChar(value, Position(), false)) Stop();
  }

  SearchWindow& window_;
};

}  // namespace qv::pdf::textextract
