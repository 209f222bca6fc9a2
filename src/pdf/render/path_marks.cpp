#include "im/bezier_raster_painter.h"
#include "im/stroker/stroke_path.h"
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

}  // namespace

void RenderConsumer::PaintPath(content::DLReplayCursors& cursors, const content::PaintedPath& path) {
  if (path.visible && path.use.fill) FillPath(path.points, *path.use.fill, PaintRole::Fill);
  if (path.visible && path.use.stroke) StrokePath(path.points);
  if (path.use.fill || path.use.stroke) EndMark();
  if (path.use.clip) RunWithEnoughStack(Context(), [&] { ApplyClip(cursors, path); });
}

void RenderConsumer::FillPath(PathRange path, FillRule rule, PaintRole role) {
  ReportTransparency(role);
  const TransientHeap::Frame frame(Context().Arena());
  im::PlaneWalkerGroup walkers(Context());
  im::BezierRasterPainter coverage(walkers, clip_.Bounds(), path, State().Ctm(), rule);
  PaintCoverage(walkers, coverage, role);
}

// One subpath at a time, so that memory goes by the largest of them and not by the whole.
void RenderConsumer::StrokePath(PathRange path) {
  const size_t most_points = MostPointsStrokedWhole(State());
  PathPoints outline(Context(), kOutlinePointsPerChunk);
  while (!path.empty()) {
    const PathRange subpath = FirstSubpath(path);
    if (subpath.size() > most_points) {
      ForEachStrokePiece(Context(), subpath, [&](PathRange piece) { StrokeSubpath(piece, outline); });
    } else {
      StrokeSubpath(subpath, outline);
    }
    path.first = subpath.last;
  }
}

void RenderConsumer::StrokeSubpath(PathRange subpath, PathPoints& outline) {
  im::stroker::StrokePath(Context(), State().line, clip_.Bounds(), State().Ctm(), subpath, outline);
  if (!outline.empty()) FillPath(outline.All(), FillRule::NonZero, PaintRole::Stroke);
  outline.Clear();
  YieldIfAllowed(Context());
}

}  // namespace qv::pdf::render
