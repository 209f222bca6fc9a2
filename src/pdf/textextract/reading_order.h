// The order in which the text of a line is read, where it runs from right to left.
#pragma once

#include "pdf/textextract/bidi.h"
#include "pdf/textextract/text_dl_consumer.h"
#include "runtime/vector.h"

namespace qv::pdf::textextract {

/// Receives the text of a page in the order in which it is read.
class ReadingOrderSink {
 public:
  /// Returns true when the reader has seen enough of the page.
  virtual bool TakeCharacter(char32_t value, const TextPosition& position, bool ends_entry) = 0;
  virtual void TakeGap() = 0;
  virtual void TakeBoundary() = 0;

 protected:
  ~ReadingOrderSink() = default;
};

/// Puts the text of each line in the order in which it is read, whichever way its writer drew it. A line
/// that holds no right-to-left letter (Hebrew, Arabic, Syriac, Thaana, N'Ko) passes in the order of the
/// content, as it comes. One that holds one is gathered, from its first letter of any direction to its end,
/// put in the order of the page from left to right, and then resolved and reordered as the bidirectional
/// algorithm lays out a line without embeddings: runs of right-to-left letters read from their right end,
/// numbers and left-to-right words among them keep their own order, and the line's direction is that of its
/// first strong letter. The characters of one glyph stay together, in their order.
///
/// A line is the text of the runs that begin on the baseline of the first, within half an em, in its
/// direction; vertical text is taken as it comes.
///
///     order.BeginRun(run) for each run; AddCharacter, AddGap, AddBoundary, AddText as they come;
///     order.EndPage();
///
/// Each returns what the sink last returned, true when it has seen enough. Raises `OutOfMemory`.
class ReadingOrder {
 public:
  ReadingOrder(AppContext& ctx, ReadingOrderSink& sink);

  bool BeginRun(const GlyphRun& run);
  /// Whether the character may go straight on to the sink, as most do; if not, `AddCharacter` takes it.
  bool Passes(char32_t c) const { return passes_ && !IsRightToLeft(c); }
  bool AddCharacter(const TextCharacter& character, const TextPosition& position) {
    return Passes(character.value) ? sink_.TakeCharacter(character.value, position, character.ends_entry)
                                   : Gather(character, position);
  }
  bool AddGap() { return AddMark(Kind::Gap, 0, {}); }
  bool AddBoundary() { return AddMark(Kind::Boundary, 0, {}); }
  /// Text that no glyph shows.
  bool AddText(char32_t value, const TextPosition& position) { return AddMark(Kind::Text, value, position); }
  bool EndPage() { return EndLine(); }

  /// `AddCharacter` for a character that does not pass.
  bool Gather(const TextCharacter& character, const TextPosition& position);

 private:
  enum class Kind : uint8_t { Character, Gap, Boundary, Text };

  struct Item {
    Kind kind;
    bool starts_glyph = false;
    bool ends_entry = false;
    char32_t value = 0;
    TextPosition position;
    double along = 0;  ///< Where the glyph starts along the line, for a character.
  };

  /// A glyph and the marks that came just before it, or marks alone at the end of the line.
  struct Unit {
    uint32_t first;
    uint32_t count;
    double along;
  };

  bool AddMark(Kind kind, char32_t value, const TextPosition& position);
  bool Emit(const Item& item);
  /// Hands on what was gathered, in reading order, and starts a line.
  bool EndLine();
  bool Reorder();

  ReadingOrderSink& sink_;

  // The line.
  bool has_line_ = false;
  bool is_vertical_ = false;
  FixedPoint origin_;
  FixedPoint direction_;  ///< Along the line, one em long.
  double half_em_squared_ = 0;
  /// A left-to-right letter has passed: the rest passes as it comes until a right-to-left one.
  bool has_left_ = false;
  /// Everything is gathered up to the end of the line.
  bool gathering_ = false;
  bool passes_ = false;  ///< `has_left_` and not `gathering_`.

  Vector<Item> items_;  ///< Gathered, or held while no letter has come.
  Vector<Unit> units_;
  Vector<BidiClass> classes_;
  Vector<BidiClass> scratch_;
  Vector<uint8_t> levels_;
  Vector<uint32_t> order_;
  /// What is reordered: a glyph with its characters, or a mark; as items, the first and the count.
  struct Element {
    uint32_t first;
    uint32_t count;
  };
  Vector<Element> elements_;
};

}  // namespace qv::pdf::textextract
