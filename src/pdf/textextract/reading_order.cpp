/*
 * Groups the runs of a page into lines by measuring each against the first run of its line, and
 * holds characters and marks only while their order is in doubt. Until gathering starts, a
 * left-to-right letter releases what is held and lets the rest through; a right-to-left one keeps
 * everything up to the end of the line. `EndLine` then sorts the glyphs along the baseline and
 * reorders them by bidi level, so text still held at the end of a page needs `EndPage` to reach
 * the sink.
 */
#include "pdf/textextract/reading_order.h"

#include <algorithm>
#include <numeric>

namespace qv::pdf::textextract {
namespace {

double Cross(FixedPoint a, FixedPoint b) {
  return static_cast<double>(a.x.raw) * b.y.raw - static_cast<double>(a.y.raw) * b.x.raw;
}
double Dot(FixedPoint a, FixedPoint b) {
  return static_cast<double>(a.x.raw) * b.x.raw + static_cast<double>(a.y.raw) * b.y.raw;
}
double SquaredLength(FixedPoint a) { return Dot(a, a); }

/// A little over half a degree.
constexpr double kSameDirection = 1e-4;

}  // namespace

ReadingOrder::ReadingOrder(AppContext& ctx, ReadingOrderSink& sink)
    : sink_(sink),
      items_(ctx),
      units_(ctx),
      classes_(ctx),
      scratch_(ctx),
      levels_(ctx),
      order_(ctx),
      elements_(ctx) {}

bool ReadingOrder::BeginRun(const GlyphRun& run) {
  const Matrix m = run.GlyphToDevice();
  const FixedPoint along = {m.a, m.b};
  const FixedPoint across = {m.c, m.d};
  const FixedPoint start = run.StartPoint();
  if (has_line_ && run.IsVertical() == is_vertical_) {
    // Text that goes on along the baseline of the line, in its direction, is on the line.
    const double length = SquaredLength(direction_);
    // The distance from the baseline times the length of `direction_`, hence compared squared and
    // scaled, without a root. With an em 12 units high, a start up to 6 units off still belongs to
    // the line.
    const double rise = Cross(direction_, start - origin_);
    const double turn = Cross(direction_, along);
    if (rise * rise <= half_em_squared_ * length && turn * turn <= kSameDirection * length * SquaredLength(along) &&
        Dot(direction_, along) > 0)
      return false;
  }
  // The old line goes out first, as `EndLine` clears the flags that are set below.
  const bool stop = EndLine();
  has_line_ = true;
  is_vertical_ = run.IsVertical();
  origin_ = start;
  direction_ = along;
  half_em_squared_ = SquaredLength(across) / 4;
  // Vertical text is taken as it comes.
  has_left_ = passes_ = is_vertical_;
  return stop;
}

bool ReadingOrder::Gather(const TextCharacter& character, const TextPosition& position) {
  const char32_t c = character.value;
  bool starts_glyph = character.index == 0;
  if (!gathering_ && !is_vertical_) {
    // Earlier characters of the same glyph may have passed already, so this one heads a unit of
    // its own; `Reorder` would otherwise count it with the glyph that follows.
    if (IsRightToLeft(c)) {
      gathering_ = true;
      passes_ = false;
      starts_glyph = true;
    } else if (!has_left_ && BidiClassOf(c) == BidiClass::L) {
      // What was held goes first, as it came.
      if (EndLine()) return true;
      has_left_ = passes_ = true;
    }
  }
  if (!gathering_ && (has_left_ || is_vertical_)) return sink_.TakeCharacter(c, position, character.ends_entry);
  // Only the order of these values matters, so they are neither scaled to the em nor measured from
  // `origin_`.
  const double along = starts_glyph ? Dot(character.glyph.StartPoint(), direction_) : 0;
  items_.PushBack({Kind::Character, starts_glyph, character.ends_entry, c, position, along});
  return false;
}

bool ReadingOrder::AddMark(Kind kind, char32_t value, const TextPosition& position) {
  // A mark goes straight on only if nothing is held that it would overtake.
  if (items_.empty() && !gathering_) {
    switch (kind) {
      case Kind::Gap: sink_.TakeGap(); return false;
      case Kind::Boundary: sink_.TakeBoundary(); return false;
      default: return sink_.TakeCharacter(value, position, false);
    }
  }
  items_.PushBack({kind, false, false, value, position});
  return false;
}

bool ReadingOrder::Emit(const Item& item) {
  switch (item.kind) {
    case Kind::Gap: sink_.TakeGap(); return false;
    case Kind::Boundary: sink_.TakeBoundary(); return false;
    default: return sink_.TakeCharacter(item.value, item.position, item.ends_entry);
  }
}

bool ReadingOrder::EndLine() {
  bool stop = false;
  if (gathering_) {
    stop = Reorder();
  } else {
    for (const Item& item : items_) {
      if ((stop = Emit(item))) break;
    }
  }
  items_.Clear();
  gathering_ = has_left_ = passes_ = false;
  return stop;
}

bool ReadingOrder::Reorder() {
  // Each glyph takes the marks before it, and the units go in the order of the page.
  units_.Clear();
  // For a gap, a glyph of two characters, a gap and a glyph of one, the units are items 0 to 2 and
  // 3 to 4.
  uint32_t first = 0;
  for (uint32_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].starts_glyph) continue;
    uint32_t end = i + 1;
    while (end < items_.size() && items_[end].kind == Kind::Character && !items_[end].starts_glyph) ++end;
    units_.PushBack({first, end - first, items_[i].along});
    first = end;
    i = end - 1;
  }
  const uint32_t trailing = first;
  // Stable, so that glyphs drawn at the same place keep the order of the content.
  std::ranges::stable_sort(units_, {}, &Unit::along);

  elements_.Clear();
  classes_.Clear();
  for (const Unit& unit : units_) {
    for (uint32_t i = unit.first; i < unit.first + unit.count; ++i) {
      const Item& item = items_[i];
      if (item.kind != Kind::Character) {
        elements_.PushBack({i, 1});
        classes_.PushBack(item.kind == Kind::Text ? BidiClassOf(item.value) : BidiClass::WS);
        continue;
      }
      // A glyph of several characters reads as its first strong one.
      const uint32_t end = unit.first + unit.count;
      BidiClass bidi = BidiClassOf(item.value);
      for (uint32_t j = i; j < end; ++j) {
        const BidiClass other = BidiClassOf(items_[j].value);
        if (other == BidiClass::L || other == BidiClass::R || other == BidiClass::AL) {
          bidi = other;
          break;
        }
      }
      elements_.PushBack({i, end - i});
      classes_.PushBack(bidi);
      break;
    }
  }

  const size_t count = elements_.size();
  scratch_.Resize(count);
  levels_.Resize(count);
  order_.Resize(count);
  // A left-to-right letter that has already gone to the sink settles the direction of the line;
  // otherwise the gathered classes do.
  ResolveBidiLevels(classes_.Span(), has_left_ ? 0 : ParagraphLevel(classes_.Span()), scratch_.Span(),
                    levels_.Span());
  // Reversing by levels turns page order into reading order: levels 1 1 2 2 1 give 4 2 3 1 0, so
  // the number at 2 and 3 still reads forwards.
  std::iota(order_.begin(), order_.end(), 0);
  ReorderByLevels(levels_.Span(), order_.Span());

  for (const uint32_t e : order_) {
    for (uint32_t i = elements_[e].first; i < elements_[e].first + elements_[e].count; ++i) {
      if (Emit(items_[i])) return true;
    }
  }
  for (uint32_t i = trailing; i < items_.size(); ++i) {
    if (Emit(items_[i])) return true;
  }
  return false;
}

}  // namespace qv::pdf::textextract
