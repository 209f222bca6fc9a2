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

/// The same style for points scaled down by 2 to the `shift`.
const im::StrokeParams& ScaledDown(const im::StrokeParams& line, uint8_t shift, im::StrokeParams& scaled) {
  scaled.width = line.width >> shift;
  scaled.miter_limit = line.miter_limit;
  scaled.join = line.join;
  scaled.cap = line.cap;
  scaled.dash_phase = line.dash_phase >> shift;
  for (const Fixed16_16 length : line.dashes) scaled.dashes.PushBack(length >> shift);
  return scaled;
}

}  // namespace

void RenderConsumer::PaintPath(content::DLReplayCursors& cursors, const content::PaintedPath& path) {
  if (path.visible && (path.use.fill || path.use.stroke)) {
    PathPoints room(Context(), content::kPointsPerChunk);
    const PlacedPath placed = PlacePath(State(), path.points, path.frame, room);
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
void RenderConsumer::StrokePath(const PlacedPath& placed) {
  // The line style is in user space, and the points may be scaled down from it.
  im::StrokeParams scaled(Context());
  const im::StrokeParams& line = placed.shift ? ScaledDown(State().line, placed.shift, scaled) : State().line;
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
