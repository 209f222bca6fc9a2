/*
 * Builds a contour's centre line as shared points plus one record per segment that holds the index
 * of its last point, so that a line is read back from two points and a curve from four. The Add
 * methods bridge any gap first, and Close comes last, since it compares the two ends of the whole
 * list.
 */
#include "im/stroker/stroke_segment_list.h"

namespace qv::im::stroker {

// The segment's points must be in the list already, since the last of them is taken as its end.
void StrokeSegmentList::AddRecord(bool is_curve, bool starts_at_vertex, bool ends_at_vertex) {
  records_.PushBack({static_cast<uint32_t>(points_.size() - 1), is_curve, starts_at_vertex, ends_at_vertex});
}

void StrokeSegmentList::Bridge(FixedPoint new_start) {
  if (!points_.empty() && points_.Back() == new_start) return;
  points_.PushBack(new_start);
  if (points_.size() > 1) AddRecord(false, false, false);
}

void StrokeSegmentList::AddLine(FixedPoint from, FixedPoint to) {
  Bridge(from);
  points_.PushBack(to);
  AddRecord(false, true, true);
}

void StrokeSegmentList::AddCurve(const FixedCubic& curve) {
  if (IsStraight(curve)) return AddLine(curve[0], curve[3]);
  Bridge(curve[0]);
  // Read after Bridge, which may have added a record of its own.
  const size_t first = size();
  SplitCubicMonotonic(curve, [this](const FixedCubic& piece) {
    for (FixedPoint p : std::span(piece).subspan(1)) points_.PushBack(p);
    AddRecord(true, false, false);
  });
  // The pieces were added with both flags off, as only the curve's own ends are vertices.
  records_[first].starts_at_vertex = records_.Back().ends_at_vertex = has_curves_ = true;
}

void StrokeSegmentList::Close(FixedPoint current, FixedPoint start) {
  // Culling may have taken either end from the list.
  if (empty() || points_.Front() != start || points_.Back() != current) AddLine(current, start);

  // A gap of a few raw units is the rounding of a path that meant to end where it began.
  constexpr double kNear = 4.0 / Fixed16_16::kOneRaw;
  // A copy, since AddLine may make the points move as they grow.
  const FixedPoint first = points_.Front();
  const Vector2 gap = Vector2::From(points_.Back()) - Vector2::From(first);
  if (std::abs(gap.x) <= kNear && std::abs(gap.y) <= kNear) {
    points_.Back() = first;
  } else {
    AddLine(points_.Back(), first);
  }
  closed_ = true;
}

void StrokeSegmentList::Clear() {
  points_.Clear();
  records_.Clear();
  closed_ = has_curves_ = false;
}

}  // namespace qv::im::stroker
