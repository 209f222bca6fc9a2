#include "pdf/textextract/highlight.h"

#include "pdf/textextract/text_dl_consumer.h"

namespace qv::pdf::textextract {
namespace {

/// A highlight is drawn without yielding, in a time that grows with the square of the runs that cross.
constexpr int32_t kMostRuns = 4096;

/// Looks into a run, and then into a glyph, only where an end of the range lies inside it.
class HighlightDLConsumer final : public TextDLConsumer {
 public:
  HighlightDLConsumer(const TextExtractContext& context, int32_t page, const TextRange& range,
                      PathPoints& quads)
      : TextDLConsumer(context, page), range_(range), quads_(quads) {}

 private:
  /// Page points on the baseline.
  struct Stretch {
    FixedPoint from;
    FixedPoint to;
  };

  bool BeginRun(const GlyphRun& run) override {
    if (Position() >= range_.end) Stop();
    if (!run.HasNonSpace()) return false;
    const TextPosition next = Position().NextEntry();
    if (!IsCoveredUpTo(next)) return IsTouchedUpTo(next);
    run.AppendBoxQuad(quads_, run.StartPoint(), run.EndPoint());
    if (++whole_runs_ == kMostRuns) Stop();
    return false;
  }

  void EndRun(const GlyphRun& run) override {
    if (covered_) run.AppendBoxQuad(quads_, covered_->from, covered_->to);
    covered_.reset();
    // Whatever follows the range, a fault in the content included, does not concern it.
    if (Position().NextEntry() > range_.end) Stop();
  }

  bool BeginGlyph(const TextGlyph& glyph) override {
    const TextPosition next = Position().NextGlyph();
    if (!IsCoveredUpTo(next)) return IsTouchedUpTo(next);
    Cover({glyph.StartPoint(), glyph.EndPoint()});
    return false;
  }

  void OnCharacter(const TextCharacter& character) override {
    if (IsCoveredUpTo(Position().After())) Cover({character.StartPoint(), character.EndPoint()});
  }

  // Whether all, or some, of the text from the current position to `next` is in the range.
  bool IsCoveredUpTo(const TextPosition& next) const {
    return range_.start <= Position() && next <= range_.end;
  }
  bool IsTouchedUpTo(const TextPosition& next) const {
    return range_.start < next && Position() < range_.end;
  }

  void Cover(const Stretch& more) { covered_ = {covered_.value_or(more).from, more.to}; }

  TextRange range_;
  PathPoints& quads_;
  int32_t whole_runs_ = 0;
  std::optional<Stretch> covered_;  ///< So far, of the current run.
};

}  // namespace

void HighlightRange(const TextExtractContext& context, PathPoints& quads, int32_t page,
                    const TextRange& range) {
  if (page >= range.start.page && page <= range.end.page)
    HighlightDLConsumer(context, page, range, quads).RunTextConsumer();
}

}  // namespace qv::pdf::textextract
