#pragma once

#include "im/stroker/stroke_job.h"
#include "im/stroker/stroke_segment_list.h"

namespace qv::im::stroker::stroker_detail {

/// Moves along a contour by arc length.
class DashWalker {
 public:
  /// The list is not empty.
  DashWalker(const StrokeSegmentList& list, WorkCounter& work)
      : list_(list), work_(work), segment_(list[0]) {}

  /// Returns false, and stands at the end, when the contour is too short.
  bool Advance(double length);

  ContourPosition Position() const { return position_; }

 private:
  // Each goes as far as its segment allows and returns the length that is left.
  double AdvanceOnLine(double length);
  double AdvanceOnCurve(double length);

  const StrokeSegmentList& list_;
  WorkCounter& work_;
  ContourPosition position_;
  StrokeSegment segment_;
};

}  // namespace qv::im::stroker::stroker_detail
