// The centre line of a contour as segments, and the stretches of it that are stroked in one go.
#pragma once

#include <cstdint>

#include "im/cubic.h"
#include "runtime/small_vector.h"

namespace qv::im::stroker {

/// A line, or a curve that is monotonic in x and y, of which [t0, t1] is to be stroked.
struct StrokeSegment {
  /// A line's control points are its ends, but it is run through at an even pace.
  Vector2 At(double t) const { return is_curve ? curve.At(t) : (1 - t) * curve.p0 + t * curve.p3; }
  bool IsPoint() const { return curve.p0 == curve.p3; }
  StrokeSegment Reversed() const {
    return {curve.Reversed(), 1 - t1, 1 - t0, is_curve, ends_at_vertex, starts_at_vertex};
  }

  Cubic curve;
  double t0;
  double t1;
  bool is_curve;
  // Whether an end is a vertex of the path, which gets the style's join, and not merely a cut made here.
  bool starts_at_vertex;
  bool ends_at_vertex;
};

/// A place on a contour.
struct ContourPosition {
  size_t segment = 0;
  double t = 0;
};

/// The centre line of one contour.
class StrokeSegmentList {
 public:
  explicit StrokeSegmentList(AppContext& ctx) : points_(ctx), records_(ctx) {}

  /// A segment that does not start at the end of the last one is reached by a straight bridge.
  void AddLine(FixedPoint from, FixedPoint to);
  void AddCurve(const FixedCubic& curve);

  /// Leads the contour back to its first point, and joins its ends there.
  void Close(FixedPoint current, FixedPoint start);
  void Clear();

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  bool IsClosed() const { return closed_; }
  bool HasCurves() const { return has_curves_; }
  StrokeSegment operator[](size_t index) const;
  ContourPosition End() const { return {size() - 1, 1}; }

 private:
  /// Segments share their end points.
  struct Record {
    uint32_t last_point;
    bool is_curve;
    bool starts_at_vertex;
    bool ends_at_vertex;
  };

  void Bridge(FixedPoint new_start);
  void AddRecord(bool is_curve, bool starts_at_vertex, bool ends_at_vertex);

  SmallVector<FixedPoint, 32> points_;
  SmallVector<Record, 16> records_;
  bool closed_ = false;
  bool has_curves_ = false;
};

inline StrokeSegment StrokeSegmentList::operator[](size_t index) const {
  const Record& record = records_[index];
  const auto point = [&](size_t before_last) {
    return Vector2::From(points_[record.last_point - before_last]);
  };
  const Cubic curve = record.is_curve ? Cubic{point(3), point(2), point(1), point(0)}
                                      : Cubic{point(1), point(1), point(0), point(0)};
  return {curve, 0, 1, record.is_curve, record.starts_at_vertex, record.ends_at_vertex};
}

/// What is stroked in one go: a whole contour or one dash of it. A dash may run on past the end of a closed
/// contour, where the segments are counted on from its start.
class ContourRange {
 public:
  explicit ContourRange(const StrokeSegmentList& list)
      : list_(list), to_(list.End()), closed_(list.IsClosed()) {}

  /// A segment that the dash merely touches is left out, or it would get half a join at that corner.
  ContourRange(const StrokeSegmentList& list, ContourPosition from, ContourPosition to)
      : list_(list), from_(from), to_(to) {
    constexpr double kRounding = 1e-9;
    if (size() > 1 && from_.t > 1 - kRounding) from_ = {from_.segment + 1, 0};
    if (size() > 1 && to_.t < kRounding) to_ = {to_.segment - 1, 1};
  }

  size_t size() const { return to_.segment - from_.segment + 1; }
  bool IsClosed() const { return closed_; }

  StrokeSegment operator[](size_t index) const {
    // A dash runs on past the end of a closed contour once round at most, so the division is rare.
    const size_t at = from_.segment + index;
    StrokeSegment segment = list_[at < list_.size() ? at : at % list_.size()];
    if (index == 0) segment.t0 = from_.t;
    if (index == size() - 1) segment.t1 = to_.t;
    return segment;
  }

 private:
  const StrokeSegmentList& list_;
  ContourPosition from_;
  ContourPosition to_;
  bool closed_ = false;
};

}  // namespace qv::im::stroker
