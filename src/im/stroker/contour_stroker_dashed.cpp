#include "im/stroker/contour_stroker_dashed.h"

#include <numbers>

#include "im/stroker/dash_walker.h"

namespace qv::im::stroker::stroker_detail {
namespace {

constexpr int64_t kShortestRawPeriod = 5;
/// A pattern that covers less of a segment than this in one round is too fine to draw.
constexpr double kLeastProgress = 4.0 / Fixed16_16::kOneRaw;

}  // namespace

ContourStrokerDashed::ContourStrokerDashed(StrokeJob& job, ContourStrokerThick& inner)
    : job_(job), inner_(inner), pattern_(job.params.dashes) {
  int64_t period = 0;
  for (Fixed16_16 length : pattern_) {
    if (length < 0_fx) return;
    period += length.raw;
  }
  if (pattern_.size() % 2 == 1) period *= 2;
  if (period < kShortestRawPeriod) return;
  solid_ = false;

  Fixed16_16 phase = job.params.dash_phase;
  if (phase > 0_fx) phase.raw = static_cast<int32_t>(phase.raw % period);
  for (; phase > 0_fx && phase >= pattern_[first_entry_.index]; first_entry_ = Next(first_entry_)) {
    phase -= pattern_[first_entry_.index];
  }
  first_length_ = Length(first_entry_) - phase.ToDouble();
}

/// The longest gap that leaves less than a pixel unpainted between the caps on either side of it.
double ContourStrokerDashed::GapThreshold(bool has_curves) const {
  constexpr double kSquareCorner = (std::numbers::sqrt2 - 1) / 2;
  const double pixel = job_.pixel;
  const double width = 2 * job_.half_width;
  const bool thick = pixel < job_.half_width;
  if (job_.params.cap == LineCap::Round)
    return thick ? 2 * std::sqrt(pixel * (width - pixel)) : width + pixel;
  if (job_.params.cap == LineCap::Square)
    return has_curves && pixel < kSquareCorner * width ? 0 : width + pixel;
  if (!has_curves) return pixel;
  return thick ? 0 : pixel - width;
}

bool ContourStrokerDashed::GapsInvisible(bool has_curves) const {
  const double threshold = GapThreshold(has_curves);
  const size_t stride = pattern_.size() % 2 == 0 ? 2 : 1;
  for (size_t gap = stride - 1; gap < pattern_.size(); gap += stride) {
    if (pattern_[gap].ToDouble() > threshold) return false;
  }
  return true;
}

void ContourStrokerDashed::StrokeContour(const StrokeSegmentList& list) {
  if (solid_ || (list.size() == 1 && GapsInvisible(list.HasCurves()))) {
    inner_.StrokeContour(ContourRange(list));
  } else {
    StrokeDashes(list);
  }
}

void ContourStrokerDashed::StrokeDashes(const StrokeSegmentList& list) {
  DashWalker walker(list, job_.work);
  Entry entry = first_entry_;
  if (!walker.Advance(first_length_)) {
    if (entry.is_dash) inner_.StrokeContour(ContourRange(list));
    return;
  }

  // The first dash of a closed contour waits for the last, so that the two meet in a join.
  const bool first_waits = entry.is_dash && list.IsClosed();
  const ContourPosition first_end = walker.Position();
  if (entry.is_dash && !first_waits) StrokeDash({list, {}, first_end});

  ContourPosition start;
  std::optional<ContourPosition> round_start;
  for (;;) {
    start = walker.Position();
    entry = Next(entry);
    if (entry.index == 0) {
      if (round_start && round_start->segment == start.segment && start.t - round_start->t < kLeastProgress) {
        return inner_.StrokeContour(ContourRange(list));
      }
      round_start = start;
    }
    if (!walker.Advance(Length(entry))) break;
    if (entry.is_dash) StrokeDash({list, start, walker.Position()});
  }

  if (entry.is_dash) {
    const ContourPosition first_end_again = {list.size() + first_end.segment, first_end.t};
    StrokeDash({list, start, first_waits ? first_end_again : list.End()});
  } else if (first_waits) {
    StrokeDash({list, {}, first_end});
  }
}

void ContourStrokerDashed::StrokeDash(const ContourRange& dash) {
  if (dash.size() == 1) {
    // Segments are monotonic, so any part of one stays in the box of its ends.
    const StrokeSegment part = dash[0];
    if (job_.Culls({part.At(part.t0), part.At(part.t1)})) return;
  }
  inner_.StrokeContour(dash);
}

}  // namespace qv::im::stroker::stroker_detail
