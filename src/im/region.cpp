// Here, not in src/pdf/viewer with `qv::pdf::viewer`: the painters below the viewer draw into regions.
#include "im/region.h"

#include <algorithm>
#include <limits>

namespace qv::pdf::viewer {
namespace {

// As the largest int32_t it loses every std::min in Combine, so an operand with nothing left cuts
// no band short.
constexpr int32_t kNoEdge = std::numeric_limits<int32_t>::max();

/// The first of `ranges` that ends beyond `at`, or null.
template <typename Range>
const Range* FirstEndingAfter(std::span<const Range> ranges, int32_t Range::*end, int32_t at) {
  // Relies on ascending ends. The match may start beyond `at`, so a caller that wants the one
  // holding `at` must check its start too.
  const auto found = std::ranges::find_if(ranges, [&](const Range& range) { return at < range.*end; });
  return found == ranges.end() ? nullptr : &*found;
}

bool IsInside(std::span<const RegionSpan> spans, int32_t x) {
  const RegionSpan* span = Region::FindSpan(spans, x);
  return span && span->inside;
}

bool Evaluate(RegionOperation operation, bool a, bool b) {
  switch (operation) {
    case RegionOperation::Union: return a || b;
    case RegionOperation::Intersection: return a && b;
    case RegionOperation::ExclusiveOr: return a != b;
    case RegionOperation::Difference: return a && !b;
  }
  return false;
}

/// Rounds outwards, and stays within what 16.16 can express.
void ScaleRange(int32_t& start, int32_t& end, Fixed16_16 factor) {
  // The right shift rounds down, for negative products too; adding one less than a whole
  // beforehand makes it round up. At a factor of 1.5, [1, 3) becomes 1.5 to 4.5 and so [1, 5). The
  // products have 64 bits, so they cannot overflow before the clamp.
  const auto floor = [](int64_t product) {
    return static_cast<int32_t>(std::clamp<int64_t>(product >> Fixed16_16::kFractionBits,
                                                    std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
  };
  start = floor(int64_t{start} * factor.raw);
  end = floor(int64_t{end} * factor.raw + Fixed16_16::kOneRaw - 1);
}

}  // namespace

Region::Region(AppContext& ctx) : ctx_(&ctx), rows_(ctx), spans_(ctx) {}

Region::Region(AppContext& ctx, const IntRect& rect) : Region(ctx) {
  bounds_ = rect;
  if (rect.IsEmpty()) return;
  AppendSpan(rect.x0, rect.x1);
  AppendRow(rect.y0, rect.y1);
}

Region Region::FromRowRuns(AppContext& ctx, int32_t top, std::span<const ColumnRun> rows) {
  const auto same = [](ColumnRun a, ColumnRun b) {
    return (a.x0 >= a.x1 && b.x0 >= b.x1) || (a.x0 == b.x0 && a.x1 == b.x1);
  };
  Region result(ctx);
  for (size_t first = 0; first < rows.size();) {
    size_t end = first + 1;
    while (end < rows.size() && same(rows[end], rows[first])) ++end;
    if (rows[first].x0 < rows[first].x1) result.AppendSpan(rows[first].x0, rows[first].x1);
    // A group of empty runs has added no span, so this adds no row; the next group with columns
    // puts in the gap. With top 10 and runs [0, 5), [0, 5), none, [0, 5) the rows are [10, 12), a
    // gap [12, 13) and [13, 14).
    result.AppendRow(IntAddSat(top, Saturate32(static_cast<int64_t>(first))),
                     IntAddSat(top, Saturate32(static_cast<int64_t>(end))));
    first = end;
  }
  result.UpdateBounds();
  return result;
}

namespace {

/// The rows of a region from the top down, for a sweep that never goes back.
class RowCursor {
 public:
  explicit RowCursor(const Region& region) : region_(region), rows_(region.Rows()) {}

  /// Moves to the first row that ends below y.
  void MoveTo(int32_t y) {
    while (!rows_.empty() && rows_.front().y1 <= y) rows_ = rows_.subspan(1);
  }

  // Right only after MoveTo(y), which drops the rows that end at or above y.
  std::span<const RegionSpan> Spans(int32_t y) const {
    return rows_.empty() || y < rows_.front().y0 ? std::span<const RegionSpan>()
                                                 : region_.Spans(rows_.front());
  }

  int32_t NextRowStart(int32_t y) const {
    return rows_.empty() ? kNoEdge : y < rows_.front().y0 ? rows_.front().y0 : rows_.front().y1;
  }

 private:
  const Region& region_;
  std::span<const RegionRow> rows_;
};

}  // namespace

// Cuts the union of the bounds into bands, and each band into stretches, at the edges of both
// operands, so that one test at the start settles a whole stretch. Taking columns [4, 6) of rows
// [2, 5) from a 10 by 10 square at the origin gives rows [0, 2), [2, 5) and [5, 10), the middle
// one with [0, 4), a gap and [6, 10).
Region Region::Combine(AppContext& ctx, const Region& a, const Region& b, RegionOperation operation) {
  Region result(ctx);
  const IntRect sweep = RectUnion(a.bounds_, b.bounds_);
  RowCursor a_rows(a);
  RowCursor b_rows(b);
  for (int32_t y = sweep.y0; y < sweep.y1;) {
    a_rows.MoveTo(y);
    b_rows.MoveTo(y);
    const int32_t band_end = std::min({a_rows.NextRowStart(y), b_rows.NextRowStart(y), sweep.y1});
    const std::span<const RegionSpan> a_spans = a_rows.Spans(y);
    const std::span<const RegionSpan> b_spans = b_rows.Spans(y);
    for (int32_t x = sweep.x0; x < sweep.x1;) {
      const int32_t end = std::min({NextSpanStart(a_spans, x), NextSpanStart(b_spans, x), sweep.x1});
      if (Evaluate(operation, IsInside(a_spans, x), IsInside(b_spans, x))) result.AppendSpan(x, end);
      x = end;
    }
    result.AppendRow(y, band_end);
    y = band_end;
  }
  result.UpdateBounds();
  return result;
}

// The result is complete before it replaces this region, so `other` may be this region itself.
void Region::CombineWith(const Region& other, RegionOperation operation) {
  *this = Combine(*ctx_, *this, other, operation);
}

void Region::Scale(Fixed16_16 factor) {
  for (RegionRow& row : rows_) ScaleRange(row.y0, row.y1, factor);
  for (RegionSpan& span : spans_) ScaleRange(span.x0, span.x1, factor);
}

void Region::Translate(IntPoint distance) {
  for (RegionRow& row : rows_) {
    row.y0 = IntAddSat(row.y0, distance.y);
    row.y1 = IntAddSat(row.y1, distance.y);
  }
  for (RegionSpan& span : spans_) {
    span.x0 = IntAddSat(span.x0, distance.x);
    span.x1 = IntAddSat(span.x1, distance.x);
  }
  // Empty bounds stay put, so the all-zero ones of an empty result remain all zero.
  if (!bounds_.IsEmpty()) bounds_ = OffsetRectSaturating(bounds_, distance.x, distance.y);
}

// Having rows is not enough: saturation in Translate or the clamp in Scale can bring both ends of
// a range together.
bool Region::IsEmpty() const {
  const auto has_pixels = [](const RegionSpan& span) { return span.inside && span.x0 < span.x1; };
  return std::ranges::none_of(rows_, [&](const RegionRow& row) {
    return row.y0 < row.y1 && std::ranges::any_of(Spans(row), has_pixels);
  });
}

std::span<const RegionSpan> Region::Spans(const RegionRow& row) const {
  return {spans_.data() + row.first_span, row.span_count};
}

// A gap between bands is a row too, so this can return one without spans.
const RegionRow* Region::FindRow(int32_t y) const {
  const RegionRow* row = FirstEndingAfter(Rows(), &RegionRow::y1, y);
  return row && row->y0 <= y ? row : nullptr;
}

std::span<const RegionSpan> Region::SpansAt(int32_t y) const {
  const RegionRow* row = FindRow(y);
  return row ? Spans(*row) : std::span<const RegionSpan>();
}

const RegionSpan* Region::FindSpan(std::span<const RegionSpan> spans, int32_t x) {
  const RegionSpan* span = FirstEndingAfter(spans, &RegionSpan::x1, x);
  return span && span->x0 <= x ? span : nullptr;
}

int32_t Region::NextRowStart(int32_t y) const {
  const RegionRow* row = FirstEndingAfter(Rows(), &RegionRow::y1, y);
  return !row ? kNoEdge : y < row->y0 ? row->y0 : row->y1;
}

int32_t Region::NextSpanStart(std::span<const RegionSpan> spans, int32_t x) {
  const RegionSpan* span = FirstEndingAfter(spans, &RegionSpan::x1, x);
  return !span ? kNoEdge : x < span->x0 ? span->x0 : span->x1;
}

uint32_t Region::FinishedSpanCount() const {
  return rows_.empty() ? 0 : rows_.Back().first_span + rows_.Back().span_count;
}

// Spans must come from left to right. One that touches the last extends it, which keeps neighbours
// unlike; a distance between them is stored as a gap.
void Region::AppendSpan(int32_t x0, int32_t x1) {
  if (spans_.size() > FinishedSpanCount()) {
    const int32_t last_end = spans_.Back().x1;
    if (last_end == x0) {
      spans_.Back().x1 = x1;
      return;
    }
    spans_.PushBack({last_end, x0, false});
  }
  spans_.PushBack({x0, x1, true});
}

void Region::AppendRow(int32_t y0, int32_t y1) {
  const uint32_t first = FinishedSpanCount();
  const RegionRow row{y0, y1, first, static_cast<uint32_t>(spans_.size()) - first};
  // A band without spans is not stored, so no region starts or ends with a gap; a gap row comes
  // only with the row after it.
  if (row.span_count == 0) return;
  if (!rows_.empty()) {
    const RegionRow last = rows_.Back();
    if (last.y1 < y0) {
      rows_.PushBack({last.y1, y0, first, 0});
    } else if (std::ranges::equal(Spans(last), Spans(row))) {
      // Same spans and no gap between: the earlier row grows, and the new copy of the spans is
      // dropped.
      rows_.Back().y1 = y1;
      spans_.Truncate(first);
      return;
    }
  }
  rows_.PushBack(row);
}

void Region::UpdateBounds() {
  bounds_ = {};
  for (const RegionRow& row : rows_) {
    const std::span<const RegionSpan> spans = Spans(row);
    // Rows with spans begin and end with an inside one, so these two edges bound the row.
    if (!spans.empty()) bounds_ = RectUnion(bounds_, {spans.front().x0, row.y0, spans.back().x1, row.y1});
  }
}

}  // namespace qv::pdf::viewer
