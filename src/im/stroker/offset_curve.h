// The left border of a curve, cut into cubics that keep within the stroke's tolerance.
#pragma once

#include <optional>

#include "im/stroker/stroke_job.h"
#include "im/stroker/stroke_segment_list.h"

namespace qv::im::stroker::stroker_detail {

/// A piece of the left border of a stroke, with the ends of the stretch of centre line that it follows.
struct OffsetPiece {
  Vector2 start_center;
  Vector2 end_center;
  Cubic border;
  bool is_straight;  ///< Then the border's control points mean nothing.
};

/// Cuts the left border of a curve into cubics that keep within the job's tolerance, each as long as it can
/// be. The border is fitted, never flattened, so it stays smooth and short.
class OffsetCurve {
 public:
  /// The segment is not a point.
  OffsetCurve(const StrokeJob& job, const StrokeSegment& segment);

  bool AtEnd() const { return at_end_; }

  /// The next piece; nothing for a sliver, at a cusp, that no cubic fits. An empty range is one piece of no
  /// length.
  std::optional<OffsetPiece> OffsetCurveStep();

 private:
  std::optional<OffsetPiece> FitOffsetPiece(double from, double to) const;
  Vector2 OffsetNormal(double t) const;

  const StrokeJob& job_;
  Cubic curve_;
  double t_;
  double end_;
  bool at_end_ = false;
};

}  // namespace qv::im::stroker::stroker_detail
