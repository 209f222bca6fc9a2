#include "im/stroker/stroke_path.h"

#include <optional>
#include <utility>

#include "im/path_walk.h"
#include "im/stroker/contour_stroker_dashed.h"

namespace qv::im::stroker {
namespace {

/// Gathers the path contour by contour for the strokers, without the segments that cannot be seen.
///
/// A segment out of sight is still kept beside one in sight, and at the ends of a contour that has any in
/// sight, so that every join and cap of what can be seen is drawn as it would be without culling. A join
/// moves the ends of the border beside it, and a border that crosses the view must end at the same points
/// whatever the clip, or its rounding shows.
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
    first_.reset();
    held_.reset();
    at_first_ = true;
    follows_sight_ = false;
  }

  void LineTo(FixedPoint p) {
    Take({{current_, current_, p, p}, false}, Culls(current_, p));
    current_ = p;
  }

  void CurveTo(FixedPoint c1, FixedPoint c2, FixedPoint p) {
    Take({{current_, c1, c2, p}, true}, Culls(current_, c1, c2, p));
    current_ = p;
  }

  void Close() {
    if (!Culls(current_, start_) || !segments_.empty()) {
      AddHeld();
      segments_.Close(current_, start_);
    }
    MoveTo(start_);
  }

  void Finish() {
    if (!segments_.empty()) dashed_.StrokeContour(segments_);
    segments_.Clear();
  }

 private:
  struct Segment {
    FixedCubic points;
    bool is_curve;
  };

  void Take(const Segment& segment, bool culled) {
    if (std::exchange(at_first_, false) && culled) {
      first_ = segment;
    } else if (!culled) {
      AddHeld();
      Add(segment);
      follows_sight_ = true;
    } else if (std::exchange(follows_sight_, false)) {
      Add(segment);
    } else {
      held_ = segment;
    }
  }

  /// The first segment, and the one before the next in sight.
  void AddHeld() {
    for (std::optional<Segment>* held : {&first_, &held_}) {
      if (*held) Add(**held);
      held->reset();
    }
  }

  void Add(const Segment& segment) {
    if (segment.is_curve) return segments_.AddCurve(segment.points);
    segments_.AddLine(segment.points[0], segment.points[3]);
  }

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
  std::optional<Segment> first_;  ///< Out of sight, and kept once anything of the contour is.
  std::optional<Segment> held_;   ///< The last segment, out of sight, while the one before it was too.
  bool at_first_ = true;
  bool follows_sight_ = false;  ///< Whether the last segment was in sight.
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
