#include "im/stroker/contour_stroker_thick.h"

#include "im/stroker/round_arcs.h"

namespace qv::im::stroker::stroker_detail {
namespace {

/// Borders that end this near each other need no join.
constexpr double kNear = 16.0 / Fixed16_16::kOneRaw;
/// The sine of the least turn that counts as one towards the border.
constexpr double kLeastInnerTurn = 0.01;

/// Where the line through a and b crosses the one through c and d, which are not parallel.
Vector2 LineCrossing(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const double a_side = CrossProduct(d - c, a - c);
  const double b_side = CrossProduct(d - c, b - c);
  return a + a_side / (a_side - b_side) * (b - a);
}

/// Where the segment from a to b crosses the one from c to d.
std::optional<Vector2> SegmentCrossing(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const double a_side = CrossProduct(d - c, a - c);
  const double b_side = CrossProduct(d - c, b - c);
  const bool straddles = a_side * b_side <= 0 && a_side != b_side;
  if (!straddles || CrossProduct(b - a, c - a) * CrossProduct(b - a, d - a) > 0) return std::nullopt;
  return LineCrossing(a, b, c, d);
}

}  // namespace

ContourStrokerThick::ContourStrokerThick(StrokeJob& job, StrokeOutput& out)
    : job_(job), out_(out), radius_squared_(job.half_width * job.half_width) {}

void ContourStrokerThick::StrokeContour(const ContourRange& contour) {
  if (contour.size() == 1 && !contour[0].is_curve) {
    StrokeSegment line = contour[0];
    MapToPenSpace(line);
    return SingleLineStroke(line);
  }

  for (Side side : {Side::Left, Side::Right}) {
    if (!OffsetSide(contour, side)) {
      if (first_) break;
      return DotCap(job_.to_pen(contour[0].At(contour[0].t0)));
    }
    if (contour.IsClosed()) {
      Join(*first_, false);
      CloseOutline();
    } else {
      EndCap(last_->center, last_->border_end - last_->center);
    }
  }
  if (first_) CloseOutline();
}

void ContourStrokerThick::CloseOutline() {
  out_.Close();
  first_.reset();
}

bool ContourStrokerThick::OffsetSide(const ContourRange& contour, Side side) {
  last_.reset();
  for (size_t i = 0; i < contour.size(); ++i) {
    StrokeSegment segment = side == Side::Left ? contour[i] : contour[contour.size() - 1 - i].Reversed();
    MapToPenSpace(segment);
    OffsetSegment(segment);
  }
  return last_.has_value();
}

void ContourStrokerThick::OffsetSegment(const StrokeSegment& segment) {
  job_.work.AddWork(WorkCounter::kPathElement);
  if (segment.IsPoint()) return;
  bool at_vertex = segment.starts_at_vertex && segment.t0 == 0;
  const bool to_vertex = segment.ends_at_vertex && segment.t1 == 1;

  if (!segment.is_curve) {
    const Vector2 normal = WithLength((segment.curve.p3 - segment.curve.p0).TurnedLeft(), job_.half_width);
    const Vector2 start = segment.At(segment.t0);
    const Vector2 end = segment.At(segment.t1);
    return AddPiece(
        {{start, end, {.p0 = start + normal, .p3 = end + normal}, true}, true, at_vertex, to_vertex});
  }
  for (OffsetCurve border(job_, segment); !border.AtEnd(); at_vertex = false) {
    job_.work.AddWork(WorkCounter::kPathElement);
    if (const auto piece = border.OffsetCurveStep())
      AddPiece({*piece, false, at_vertex, to_vertex && border.AtEnd()});
  }
}

void ContourStrokerThick::AddPiece(const Piece& piece) {
  const Cubic& border = piece.border;
  if (!first_) {
    out_.MoveTo(border.p0);
    first_ = piece;
  } else if (last_) {
    Join(piece, true);
  }
  last_ = {border.p0, border.p3, piece.end_center, piece.from_line, piece.ends_at_vertex};
  if (piece.from_line) return out_.LineTo(border.p3);

  const auto fold = SegmentCrossing(piece.start_center, border.p0, piece.end_center, border.p3);
  if (fold && DotProduct(border.p3 - border.p0, piece.end_center - piece.start_center) < 0) {
    // The curve bends more tightly than the line is wide, so its border runs backwards beyond the centre of
    // the bend. Going round that part the other way makes it wind like the rest.
    out_.LineTo(*fold);
    out_.LineTo(border.p3);
    out_.CurveTo(border.p2, border.p1, border.p0);
    out_.LineTo(*fold);
    out_.LineTo(border.p3);
  } else if (piece.is_straight) {
    out_.LineTo(border.p3);
  } else {
    out_.CurveTo(border.p1, border.p2, border.p3);
  }
}

void ContourStrokerThick::Join(const Piece& next, bool may_trim) {
  const Vector2 gap = next.border.p0 - last_->border_end;
  if (std::abs(gap.x) <= kNear && std::abs(gap.y) <= kNear) return;

  const Vector2 from = last_->border_end - last_->center;
  const Vector2 to = next.border.p0 - next.start_center;
  if (CrossProduct(from, to) >= kLeastInnerTurn * radius_squared_) return InnerJoin(next, may_trim);

  const bool at_vertex = last_->at_vertex || next.starts_at_vertex;
  switch (at_vertex ? job_.params.join : LineJoin::Round) {
    case LineJoin::Miter: return MiterJoin(next, from, to, may_trim);
    case LineJoin::Round: return RoundJoin(next.start_center, from, to);
    case LineJoin::Bevel: return out_.LineTo(next.border.p0);
  }
}

void ContourStrokerThick::InnerJoin(const Piece& next, bool may_trim) {
  if (may_trim && last_->from_line && next.from_line &&
      SegmentCrossing(out_.LastStart(), last_->border_end, next.border.p0, next.border.p3)) {
    // Where the border was written from may depend on what was culled before it, so the corner comes from
    // the two whole borders alone.
    return out_.MoveLineEnd(
        LineCrossing(last_->border_start, last_->border_end, next.border.p0, next.border.p3));
  }
  out_.LineTo(last_->center);
  if (next.start_center != last_->center) out_.LineTo(next.start_center);
  out_.LineTo(next.border.p0);
}

void ContourStrokerThick::MiterJoin(const Piece& next, Vector2 from, Vector2 to, bool may_trim) {
  // With the radii at an angle a, the tip is 1 / cos(a/2) radii away, and `closeness` is 2·cos²(a/2).
  const double closeness = 1 + DotProduct(from, to) / radius_squared_;
  const double limit = job_.params.miter_limit.ToDouble();
  if (closeness * limit * std::abs(limit) >= 2) {
    const Vector2 tip = next.start_center + 1 / closeness * (from + to);
    if (last_->from_line) {
      out_.MoveLineEnd(tip);
      if (may_trim && next.from_line) return;
    } else {
      out_.LineTo(tip);
    }
  }
  out_.LineTo(next.border.p0);
}

void ContourStrokerThick::RoundJoin(Vector2 center, Vector2 from, Vector2 to) {
  // The dot product of two radii whose chord falls short of the circle by just the tolerance.
  const double inner_radius = job_.half_width - job_.tolerance;
  const double dot = DotProduct(from, to);
  if (dot > 2 * inner_radius * inner_radius - radius_squared_ || (dot > 0 && CrossProduct(from, to) >= 0)) {
    out_.LineTo(center + to);
  } else {
    RoundArcs(out_, center, from, to);
  }
}

void ContourStrokerThick::EndCap(Vector2 center, Vector2 radius) {
  if (job_.params.cap == LineCap::Round) return HalfCircleArcs(out_, center, radius);
  if (job_.params.cap == LineCap::Square) {
    out_.LineTo(center + radius + radius.TurnedRight());
    out_.LineTo(center - radius + radius.TurnedRight());
  }
  out_.LineTo(center - radius);
}

void ContourStrokerThick::SingleLineStroke(const StrokeSegment& line) {
  if (line.IsPoint()) return DotCap(line.curve.p0);
  const Vector2 radius = WithLength((line.curve.p3 - line.curve.p0).TurnedLeft(), job_.half_width);
  const Vector2 start = line.At(line.t0);
  const Vector2 end = line.At(line.t1);
  out_.MoveTo(end + radius);
  EndCap(end, radius);
  out_.LineTo(start - radius);
  EndCap(start, -radius);
  out_.Close();
}

void ContourStrokerThick::DotCap(Vector2 center) {
  if (job_.params.cap != LineCap::Round) return;
  const Vector2 radius = {0, job_.half_width};
  out_.MoveTo(center + radius);
  HalfCircleArcs(out_, center, radius);
  HalfCircleArcs(out_, center, -radius);
  out_.Close();
}

}  // namespace qv::im::stroker::stroker_detail
