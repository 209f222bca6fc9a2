/*
 * Walks down one side of a contour from a peak, an edge at a time, until the contour turns
 * upwards. Start sets the place and Continue takes the next edge that descends. A line is a single
 * step with one slope, while a curve is cut into short chords that StepCurveEdge moves through,
 * downwards only.
 */
#include "im/scan_edge.h"

namespace qv::im {
namespace {

constexpr int32_t kLeastCurveSteps = 4;

// Widened before subtracting, since the difference of two raw coordinates may not fit 32 bits.
Vector2 RawOffset(FixedPoint from, FixedPoint to) {
  return {static_cast<double>(to.x.raw) - from.x.raw, static_cast<double>(to.y.raw) - from.y.raw};
}

}  // namespace

void ScanEdge::Start(const PackedPoint* points, const EdgeEvent& peak, Direction direction) {
  points_ = points;
  contour_ = peak.contour;
  vertex_ = peak.vertex;
  direction_ = direction;
  Continue();
}

bool ScanEdge::Continue() {
  for (;;) {
    if (direction_ == Down && vertex_ == contour_.last) vertex_ = contour_.first;
    if (direction_ == Up && vertex_ == contour_.first) vertex_ = contour_.last;
    const uint32_t from = vertex_;
    const bool curved = points_[direction_ == Down ? from + 1 : from].Code() == PathCode::Curve;
    vertex_ += direction_ * (curved ? 3 : 1);
    // The higher index names the edge alike from both directions: a line between vertices 4 and 5
    // is 5 either way.
    id_ = std::max(from, vertex_);

    const FixedPoint top = points_[from].Position();
    const FixedPoint bottom = points_[vertex_].Position();
    if (bottom.y < top.y) return false;
    // Level edges are passed over, so SetStep gets a line with some height.
    if (bottom.y == top.y) continue;

    top_ = top;
    bottom_ = bottom;
    if (curved) {
      StartCurve(from);
    } else {
      SetStep({}, RawOffset(top, bottom));
    }
    return true;
  }
}

void ScanEdge::StartCurve(uint32_t from) {
  const Vector2 p1 = RawOffset(top_, points_[from + direction_].Position());
  const Vector2 p2 = RawOffset(top_, points_[from + 2 * direction_].Position());
  const Vector2 p3 = RawOffset(top_, bottom_);
  coefficients_ = {3 * p1, 3 * (p2 - 2 * p1), p3 + 3 * (p1 - p2)};

  // A cubic moves at most three times as fast as its longest control leg.
  const double tallest_leg = std::max({p1.y, std::abs(p2.y - p1.y), p3.y - p2.y});
  // Keeps each step under one pixel of height: a leg of 10 pixels gives 34 steps, and 30 / 34 is
  // about 0.88.
  step_count_ = kLeastCurveSteps + static_cast<int32_t>(3 * tallest_leg / Fixed16_16::kOneRaw);
  step_ = 0;
  SetStep({}, {});
}

Vector2 ScanEdge::CurveAt(int32_t step) const {
  const double t = static_cast<double>(step) / step_count_;
  return t * (coefficients_[0] + t * (coefficients_[1] + t * coefficients_[2]));
}

void ScanEdge::StepCurveEdge(double below_top) {
  constexpr double kWalkingDistance = 2.0 * Fixed16_16::kOneRaw;
  Vector2 end = step_end_;
  if (below_top - end.y > kWalkingDistance) {
    // Rows were skipped: bisect for the last step that ends above.
    for (int32_t reaching = step_count_; reaching - step_ > 1;) {
      // The step at `step_` stays above the target, and `reaching` is taken to be at or below it.
      const int32_t middle = (step_ + reaching) / 2;
      (CurveAt(middle).y < below_top ? step_ : reaching) = middle;
    }
    end = CurveAt(step_);
  }
  Vector2 start;
  do {
    // Ends with the chord that spans the target. The target must not lie below the curve's end, as
    // nothing else stops the loop.
    start = std::exchange(end, CurveAt(++step_));
  } while (end.y < below_top);
  SetStep(start, end);
}

void ScanEdge::SetStep(Vector2 start, Vector2 end) {
  step_start_ = start;
  step_end_ = end;
  slope_ = end.y > start.y ? (end.x - start.x) / (end.y - start.y) : 0;
}

}  // namespace qv::im
