// The records of Tj, ', " and TJ, and what the renderer keeps of each from one replay to the next.
#pragma once

#include <span>

#include "pdf/content/dl_storage.h"
#include "pdf/store/value.h"
#include "runtime/geometry.h"

namespace qv::pdf::content {

/// What the renderer remembers of a piece of text from one replay to the next, so that it can skip it unread
/// where it does not show.
struct TextPositionRecord {
  bool IsUnset() const { return box.x0 == Fixed16_16::Min(); }
  bool HasNoGlyphs() const { return box.x0 == Fixed16_16::Max(); }

  /// In the frame of the text: user space less the whole part of the text matrix's translation where the
  /// text begins, which is the same in every replay.
  FixedRect box = {Fixed16_16::Min(), Fixed16_16::Min(), Fixed16_16::Max(), Fixed16_16::Max()};
  /// The translation of the text matrix after the text, in the same frame.
  FixedPoint end;
};

// The entries copy their text into the arena.

/// Tj.
class TextShowDLEntry : public DLEntry {
 public:
  TextShowDLEntry(TransientHeap& arena, store::ByteSpan text) : text_(arena.Copy(text)) {}

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  store::ByteSpan text_;
  TextPositionRecord position_;
};

/// The single quote.
class TextNextLineAndShowDLEntry : public TextShowDLEntry {
 public:
  using TextShowDLEntry::TextShowDLEntry;

  void Play(AppContext& ctx, DLConsumer& consumer) override;
};

/// The double quote.
class TextNextLineAndShowWithSpacingDLEntry final : public TextNextLineAndShowDLEntry {
 public:
  TextNextLineAndShowWithSpacingDLEntry(TransientHeap& arena, store::ByteSpan text, Fixed16_16 word_spacing,
                                        Fixed16_16 char_spacing)
      : TextNextLineAndShowDLEntry(arena, text), word_spacing_(word_spacing), char_spacing_(char_spacing) {}

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  Fixed16_16 word_spacing_;
  Fixed16_16 char_spacing_;
};

/// TJ.
class TextArrayShowDLEntry final : public DLEntry {
 public:
  /// Raises `Malformed` for an element that is neither a string nor a number.
  TextArrayShowDLEntry(TransientHeap& arena, std::span<const store::Value> elements);

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  std::span<store::Value> elements_;
  TextPositionRecord position_;
};

/// Text that optional content hides, whichever operator shows it: it moves the text matrix and nothing else.
class HiddenTextDLEntry final : public DLEntry {
 public:
  /// Raises `Malformed` for an element that is neither a string nor a number.
  HiddenTextDLEntry(TransientHeap& arena, std::span<const store::Value> elements);

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  std::span<store::Value> elements_;
};

}  // namespace qv::pdf::content
