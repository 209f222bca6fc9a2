/*
 * Plays text records back into a consumer. The entries for Tj and the two quotes build on one
 * another: each derived one changes the consumer's state first and then calls the Play of its
 * base, so that TextShowDLEntry shows the text for all three. The array entries convert their
 * elements once, when they are built.
 */
#include "pdf/content/text_entries.h"

#include "pdf/content/dl_consumer.h"

namespace qv::pdf::content {

void TextShowDLEntry::Play(AppContext&, DLConsumer& consumer) { consumer.ShowText(text_, position_); }

void TextNextLineAndShowDLEntry::Play(AppContext& ctx, DLConsumer& consumer) {
  consumer.NextLine();
  TextShowDLEntry::Play(ctx, consumer);
}

void TextNextLineAndShowWithSpacingDLEntry::Play(AppContext& ctx, DLConsumer& consumer) {
  consumer.SetWordSpacing(word_spacing_);
  consumer.SetCharSpacing(char_spacing_);
  TextNextLineAndShowDLEntry::Play(ctx, consumer);
}

namespace {

std::span<store::Value> CopyTextElements(TransientHeap& arena, std::span<const store::Value> elements) {
  AppContext& ctx = arena.Context();
  const std::span<store::Value> copies = arena.NewArray<store::Value>(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    // Strings get their bytes copied into the arena and numbers become reals, so a consumer meets
    // only these two kinds of element.
    copies[i] = elements[i].IsString() ? store::Value::MakeString(arena.Copy(elements[i].AsString(ctx)))
                                       : store::Value::MakeReal(elements[i].AsWide(ctx));
  }
  return copies;
}

}  // namespace

TextArrayShowDLEntry::TextArrayShowDLEntry(TransientHeap& arena, std::span<const store::Value> elements)
    : elements_(CopyTextElements(arena, elements)) {}

void TextArrayShowDLEntry::Play(AppContext&, DLConsumer& consumer) {
  consumer.ShowTextArray(elements_, position_);
}

HiddenTextDLEntry::HiddenTextDLEntry(TransientHeap& arena, std::span<const store::Value> elements)
    : elements_(CopyTextElements(arena, elements)) {}

void HiddenTextDLEntry::Play(AppContext&, DLConsumer& consumer) { consumer.PassHiddenText(elements_); }

}  // namespace qv::pdf::content
