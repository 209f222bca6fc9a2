#include "im/bezier_raster_painter.h"
#include "im/stroker/stroke_path.h"
#include "pdf/render/placed_path.h"
#include "pdf/render/render_consumer.h"
#include "pdf/render/stroke_pieces.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::render {
namespace {

constexpr size_t kOutlinePointsPerChunk = 120;

/// The start of a path that is not empty, up to its next move.
PathRange FirstSubpath(PathRange path) {
  const auto is_move = [](PackedPoint point) { return point.Code() == PathCode::MoveTo; };
  return {path.first, std::find_if(std::next(path.first), path.last, is_move)};
}

/// Pieces restart a dash pattern, and darken a translucent line where they overlap. Such a line is cut only
/// when it could hardly be drawn otherwise.
size_t MostPointsStrokedWhole(const GState& state) {
  const bool cuts_show = !state.line.dashes.empty() || state.compositing.stroke_alpha != 1_fx;
  return cuts_show ? 3 * kPointsPerStrokePiece : kPointsPerStrokePiece;
}

Fixed16_16 ScaledDown(WideFixed length, int shift) {
  return WideFixed::FromRaw(length.raw >> shift).Narrow();
}

/// The least shift that brings the line's lengths within 16.16.
int LineShift(const GivenLineStyle& given) {
  WideFixed longest = std::max(given.width, std::max(given.dash_phase, -given.dash_phase));
  for (const WideFixed length : given.dashes) longest = std::max(longest, length);
  int shift = 0;
  while (!WideFixed::FromRaw(longest.raw >> shift).FitsFixed()) ++shift;
  return shift;
}

/// The style for points scaled down by 2 to the `shift`.
const im::StrokeParams& ScaledDown(const GState& state, int shift, im::StrokeParams& scaled) {
  const GivenLineStyle& given = state.GivenLine();
  scaled.width = ScaledDown(given.width, shift);
  scaled.miter_limit = state.line.miter_limit;
  scaled.join = state.line.join;
  scaled.cap = state.line.cap;
  scaled.dash_phase = ScaledDown(given.dash_phase, shift);
  for (const WideFixed length : given.dashes) scaled.dashes.PushBack(ScaledDown(length, shift));
  return scaled;
}

/// The same path with its points scaled down by 2 to the `shift` more, into `room`.
PlacedPath ShiftedFurther(const PlacedPath& placed, int shift, PathPoints& room) {
  for (const PackedPoint point : placed.points) {
    const FixedPoint p = point.Position();
    room.Push({point.Code(), {p.x >> shift, p.y >> shift}});
  }
  const Fixed16_16 scale = Fixed16_16::FromRaw(Fixed16_16::kOneRaw << shift);
  const Matrix& m = placed.matrix;
  return {room.All(),
          {m.a * scale, m.b * scale, m.c * scale, m.d * scale, m.e, m.f},
          static_cast<uint8_t>(placed.shift + shift)};
}

}  // namespace

void RenderConsumer::PaintPath(content::DLReplayCursors& cursors, const content::PaintedPath& path) {
  if (path.visible && (path.use.fill || path.use.stroke)) {
    Optional<PathPoints> room;
    const PlacedPath placed = PlacePath(Context(), State(), path.points, path.frame, room);
    if (path.use.fill) FillPath(placed.points, placed.matrix, *path.use.fill, PaintRole::Fill);
    if (path.use.stroke) StrokePath(placed);
  }
  if (path.use.fill || path.use.stroke) EndMark();
  if (path.use.clip) RunWithEnoughStack(Context(), [&] { ApplyClip(cursors, path); });
}

void RenderConsumer::FillPath(PathRange path, const Matrix& matrix, FillRule rule, PaintRole role) {
  ReportTransparency(role);
  const TransientHeap::Frame frame(Context().Arena());
  im::PlaneWalkerGroup walkers(Context());
  im::BezierRasterPainter coverage(walkers, clip_.Bounds(), path, matrix, rule);
  PaintCoverage(walkers, coverage, role);
}

// One subpath at a time, so that memory goes by the largest of them and not by the whole.
void RenderConsumer::StrokePath(const PlacedPath& given) {
  // The line style is in user space, and the points may be scaled down from it; a line too wide for 16.16
  // scales them further.
  const int more = std::max(LineShift(State().GivenLine()) - given.shift, 0);
  Optional<PathPoints> room;
  const PlacedPath placed =
      more ? ShiftedFurther(given, more, room.Set(Context(), given.points.size() + 1)) : given;
  im::StrokeParams scaled(Context());
  const im::StrokeParams& line = placed.shift ? ScaledDown(State(), placed.shift, scaled) : State().line;
  const size_t most_points = MostPointsStrokedWhole(State());
  PathPoints outline(Context(), kOutlinePointsPerChunk);
  for (PathRange path = placed.points; !path.empty();) {
    const PathRange subpath = FirstSubpath(path);
    const auto stroke = [&](PathRange piece) { StrokeSubpath(piece, line, placed.matrix, outline); };
    if (subpath.size() > most_points) {
      ForEachStrokePiece(Context(), subpath, stroke);
    } else {
      stroke(subpath);
    }
    path.first = subpath.last;
  }
}

void RenderConsumer::StrokeSubpath(PathRange subpath, const im::StrokeParams& line, const Matrix& matrix,
                                   PathPoints& outline) {
  im::stroker::StrokePath(Context(), line, clip_.Bounds(), matrix, subpath, outline);
  if (!outline.empty()) FillPath(outline.All(), matrix, FillRule::NonZero, PaintRole::Stroke);
  outline.Clear();
  YieldIfAllowed(Context());
}

}  // namespace qv::pdf::render
