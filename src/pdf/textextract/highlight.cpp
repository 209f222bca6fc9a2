#include "pdf/textextract/highlight.h"

#include "pdf/textextract/text_dl_consumer.h"

namespace qv::pdf::textextract {
namespace {

/// A highlight is drawn without yielding, in a time that grows with the square of the runs that cross.
constexpr int32_t kMostRuns = 4096;

/// Page points on the baseline.
struct Stretch {
  FixedPoint from;
  FixedPoint to;
};

/// How far a point lies along a direction, for comparisons.
double Along(FixedPoint point, FixedPoint direction) {
  return static_cast<double>(point.x.raw) * direction.x.raw + static_cast<double>(point.y.raw) * direction.y.raw;
}

/// The stretch from the start furthest back to the end furthest ahead of the two. A writer may set the glyphs
/// of a run from right to left, in the order in which they are read, so that the last is the leftmost.
Stretch Widen(const Stretch& covered, const Stretch& more) {
  FixedPoint direction = more.to - more.from;
  if (direction == FixedPoint{}) direction = covered.to - covered.from;
  return {Along(more.from, direction) < Along(covered.from, direction) ? more.from : covered.from,
          Along(more.to, direction) > Along(covered.to, direction) ? more.to : covered.to};
}

/// From the start of the glyph furthest back to the end of the one furthest ahead.
Stretch RunStretch(const GlyphRun& run) {
  const im::GlyphPlacementList glyphs = run.Glyphs();
  FixedPoint direction;
  for (const im::GlyphPlacement& glyph : glyphs) {
    if ((direction = glyph.pen_after - glyph.pen_before) != FixedPoint{}) break;
  }
  const im::GlyphPlacement* back = &glyphs.front();
  const im::GlyphPlacement* ahead = &glyphs.back();
  for (const im::GlyphPlacement& glyph : glyphs) {
    if (Along(glyph.pen_before, direction) < Along(back->pen_before, direction)) back = &glyph;
    if (Along(glyph.pen_after, direction) > Along(ahead->pen_after, direction)) ahead = &glyph;
  }
  return {TransformPoint(back->pen_before, run.Ctm()), TransformPoint(ahead->pen_after, run.Ctm())};
}

/// Looks into a run, and then into a glyph, only where an end of a range lies inside it. Each range is
/// followed as though it were alone; the page is played until the last of them has ended.
class HighlightDLConsumer final : public TextDLConsumer {
 public:
  /// `ranges` are ordered by their starts. With `highlights`, each quadrilateral is noted with its range.
  HighlightDLConsumer(const TextExtractContext& context, int32_t page, std::span<const TextRange> ranges,
                      PathPoints& quads, Highlights* highlights)
      : TextDLConsumer(context, page), quads_(quads), highlights_(highlights), states_(Context()) {
    for (const TextRange& range : ranges) {
      states_.PushBack({range});
      // Nothing of a range that leaves this page out can be on it.
      if (page < range.start.page || page > range.end.page) Finish(states_.size() - 1);
    }
  }

  bool HasWork() const { return first_ < states_.size(); }

 private:
  struct State {
    TextRange range;
    int32_t whole_runs = 0;
    std::optional<Stretch> covered;  ///< So far, of the current run.
    bool in_run = false;             ///< It looks into the glyphs of the current run,
    bool in_glyph = false;           ///< and into the characters of the current glyph.
    bool done = false;
  };

  bool BeginRun(const GlyphRun& run) override {
    const TextPosition next = Position().NextEntry();
    bool look_inside = false;
    for (size_t i = first_; i < states_.size() && states_[i].range.start < next; ++i) {
      State& state = states_[i];
      if (state.done) continue;
      if (Position() >= state.range.end) {
        Finish(i);
      } else if (!run.HasNonSpace()) {
        continue;
      } else if (!IsCoveredUpTo(state.range, next)) {
        state.in_run = IsTouchedUpTo(state.range, next);
        look_inside |= state.in_run;
      } else {
        const Stretch stretch = RunStretch(run);
        AppendQuad(i, run, stretch.from, stretch.to);
        if (++state.whole_runs == kMostRuns) Finish(i);
      }
    }
    if (!HasWork()) Stop();
    return look_inside;
  }

  void EndRun(const GlyphRun& run) override {
    const TextPosition next = Position().NextEntry();
    for (size_t i = first_; i < states_.size() && states_[i].range.start < next; ++i) {
      State& state = states_[i];
      if (!state.in_run) continue;
      if (state.covered) AppendQuad(i, run, state.covered->from, state.covered->to);
      state.covered.reset();
      state.in_run = false;
      // Whatever follows the range, a fault in the content included, does not concern it.
      if (next > state.range.end) Finish(i);
    }
    if (!HasWork()) Stop();
  }

  bool BeginGlyph(const TextGlyph& glyph) override {
    const TextPosition next = Position().NextGlyph();
    bool look_inside = false;
    for (size_t i = first_; i < states_.size() && states_[i].range.start < next; ++i) {
      State& state = states_[i];
      state.in_glyph = false;
      if (!state.in_run) continue;
      if (!IsCoveredUpTo(state.range, next)) {
        state.in_glyph = IsTouchedUpTo(state.range, next);
        look_inside |= state.in_glyph;
      } else {
        Cover(state, {glyph.StartPoint(), glyph.EndPoint()});
      }
    }
    return look_inside;
  }

  void OnCharacter(const TextCharacter& character) override {
    const TextPosition after = Position().After();
    for (size_t i = first_; i < states_.size() && states_[i].range.start <= Position(); ++i) {
      State& state = states_[i];
      if (state.in_glyph && IsCoveredUpTo(state.range, after))
        Cover(state, {character.StartPoint(), character.EndPoint()});
    }
  }

  // Whether all, or some, of the text from the current position to `next` is in the range.
  bool IsCoveredUpTo(const TextRange& range, const TextPosition& next) const {
    return range.start <= Position() && next <= range.end;
  }
  bool IsTouchedUpTo(const TextRange& range, const TextPosition& next) const {
    return range.start < next && Position() < range.end;
  }

  static void Cover(State& state, const Stretch& more) {
    state.covered = state.covered ? Widen(*state.covered, more) : more;
  }

  void AppendQuad(size_t owner, const GlyphRun& run, FixedPoint from, FixedPoint to) {
    const size_t before = quads_.size();
    run.AppendBoxQuad(quads_, from, to);
    if (!highlights_ || quads_.size() == before) return;
    Highlights::Share& share = highlights_->shares[owner];
    if (share.count++ == 0) share.first = static_cast<uint32_t>(highlights_->owners.size());
    highlights_->owners.PushBack(static_cast<uint32_t>(owner));
  }

  void Finish(size_t i) {
    states_[i].done = true;
    states_[i].in_run = states_[i].in_glyph = false;
    while (first_ < states_.size() && states_[first_].done) ++first_;
  }

  PathPoints& quads_;
  Highlights* highlights_;
  Vector<State> states_;
  size_t first_ = 0;  ///< Every range before it has ended.
};

void Run(const TextExtractContext& context, int32_t page, std::span<const TextRange> ranges,
         PathPoints& quads, Highlights* highlights) {
  HighlightDLConsumer consumer(context, page, ranges, quads, highlights);
  if (consumer.HasWork()) consumer.RunTextConsumer();
}

}  // namespace

void HighlightRange(const TextExtractContext& context, PathPoints& quads, int32_t page,
                    const TextRange& range) {
  if (page >= range.start.page && page <= range.end.page) Run(context, page, {&range, 1}, quads, nullptr);
}

void Highlights::AppendQuadsOf(uint32_t owner, PathPoints& out) const {
  const Share share = shares[owner];
  auto quad = quads.begin() + static_cast<ptrdiff_t>(share.first) * kPointsPerQuad;
  for (size_t q = share.first, found = 0; found < share.count; ++q, quad += kPointsPerQuad) {
    if (owners[q] != owner) continue;
    for (auto point = quad; point != quad + kPointsPerQuad; ++point) out.Push(*point);
    ++found;
  }
}

void HighlightRanges(const TextExtractContext& context, Highlights& highlights, int32_t page,
                     std::span<const TextRange> ranges) {
  highlights.quads.Clear();
  highlights.owners.Clear();
  highlights.shares.Clear();
  highlights.shares.Resize(ranges.size());
  Run(context, page, ranges, highlights.quads, &highlights);
}

}  // namespace qv::pdf::textextract
