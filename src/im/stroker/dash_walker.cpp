#include "im/stroker/dash_walker.h"

#include <algorithm>

namespace qv::im::stroker::stroker_detail {
namespace {

/// The speed along a curve is taken to change evenly over this much of its parameter.
constexpr double kStep = 1.0 / 16;

/// How much of a step it takes to cover a positive length that fits into it.
double SolveStepParam(double start_speed, double end_speed, double step, double length) {
  const double acceleration = (end_speed - start_speed) / step;
  const double reached_speed =
      std::sqrt(std::max(0.0, start_speed * start_speed + 2 * acceleration * length));
  return std::min(step, 2 * length / (start_speed + reached_speed));
}

}  // namespace

bool DashWalker::Advance(double length) {
  while (length > 0) {
    work_.AddWork(WorkCounter::kPathElement);
    length = segment_.is_curve ? AdvanceOnCurve(length) : AdvanceOnLine(length);
    if (length <= 0) break;
    if (position_.segment + 1 == list_.size()) return false;
    position_ = {position_.segment + 1, 0};
    segment_ = list_[position_.segment];
  }
  return true;
}

double DashWalker::AdvanceOnLine(double length) {
  const double whole = (segment_.curve.p3 - segment_.curve.p0).Length();
  const double available = whole * (1 - position_.t);
  position_.t = length < available ? position_.t + length / whole : 1;
  return length - available;
}

double DashWalker::AdvanceOnCurve(double length) {
  double& t = position_.t;
  for (double speed = segment_.curve.Derivative(t).Length(); t < 1;) {
    const double next_t = std::min(t + kStep, 1.0);
    const double next_speed = segment_.curve.Derivative(next_t).Length();
    const double covered = (next_t - t) * (speed + next_speed) / 2;
    if (length <= covered) {
      t += SolveStepParam(speed, next_speed, next_t - t, length);
      return 0;
    }
    length -= covered;
    t = next_t;
    speed = next_speed;
  }
  return length;
}

}  // namespace qv::im::stroker::stroker_detail
