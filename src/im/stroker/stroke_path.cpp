#include "im/stroker/stroke_path.h"

#include "im/path_walk.h"
#include "im/stroker/contour_stroker_dashed.h"

namespace qv::im::stroker {
namespace {

/// Gathers the path contour by contour for the strokers, without the segments that cannot be seen.
class ContourCollector {
 public:
  ContourCollector(AppContext& ctx, StrokeJob& job, PathPoints& outline)
      : job_(job),
        segments_(ctx),
        output_(outline, job.from_pen),
        thick_(job, output_),
        dashed_(job, thick_) {}

  void MoveTo(FixedPoint p) {
    Finish();
    start_ = current_ = p;
  }

  void LineTo(FixedPoint p) {
    if (!Culls(current_, p)) segments_.AddLine(current_, p);
    current_ = p;
  }

  void CurveTo(FixedPoint c1, FixedPoint c2, FixedPoint p) {
    if (!Culls(current_, c1, c2, p)) segments_.AddCurve({current_, c1, c2, p});
    current_ = p;
  }

  void Close() {
    if (!Culls(current_, start_)) segments_.Close(current_, start_);
    MoveTo(start_);
  }

  void Finish() {
    if (!segments_.empty()) dashed_.StrokeContour(segments_);
    segments_.Clear();
  }

 private:
  /// A dashed line keeps all its segments, since its pattern is measured along them.
  template <class... Points>
  bool Culls(Points... points) {
    job_.work.AddWork(WorkCounter::kEdge);
    return job_.params.dashes.empty() && job_.Culls({Vector2::From(points)...});
  }

  StrokeJob& job_;
  StrokeSegmentList segments_;
  StrokeOutput output_;
  stroker_detail::ContourStrokerThick thick_;
  stroker_detail::ContourStrokerDashed dashed_;
  FixedPoint start_;
  FixedPoint current_;
};

}  // namespace

void StrokePath(AppContext& ctx, const StrokeParams& params, const IntRect& clip, const Matrix& matrix,
                PathRange path, PathPoints& outline) {
  StrokeJob job(ctx, params, clip, matrix);
  ContourCollector collector(ctx, job, outline);
  WalkPath(path, collector);
  collector.Finish();
}

}  // namespace qv::im::stroker
