/*
 * Cuts a walked subpath into open pieces and hands each to the stroke callback. Segments gather in
 * piece_ until it is full; the segment that fills it is repeated at the start of the next piece,
 * so the joins at both its ends are drawn.
 */
#include "pdf/render/stroke_pieces.h"

#include <array>
#include <optional>

#include "im/path_walk.h"

namespace qv::pdf::render {
namespace {

constexpr size_t kPointsPerChunk = 512;

class StrokeCutter {
 public:
  StrokeCutter(AppContext& ctx, FunctionRef<void(PathRange)> stroke)
      : piece_(ctx, kPointsPerChunk), stroke_(stroke) {}

  void MoveTo(FixedPoint p) {
    EndPiece();
    StartPiece(p);
    start_ = p;
    first_.reset();
  }

  void LineTo(FixedPoint p) { Add({.end = p}); }
  void CurveTo(FixedPoint c1, FixedPoint c2, FixedPoint p) { Add({{{c1, c2}}, p}); }

  /// Going over the first segment again gives the start its join.
  void Close() {
    LineTo(start_);
    // LineTo has set first_ even for a subpath with no segments. Append is used because this
    // repeat must not start another piece.
    Append(*first_);
    MoveTo(start_);
  }

  void EndPiece() {
    // A lone MoveTo, as Close leaves behind, has nothing to stroke.
    if (piece_.size() > 1) stroke_(piece_.All());
    piece_.Clear();
  }

 private:
  struct Segment {
    std::optional<std::array<FixedPoint, 2>> controls{};
    FixedPoint end;
  };

  void StartPiece(FixedPoint p) {
    AppendPathPoint(piece_, PathCode::MoveTo, p);
    current_ = p;
  }

  void Add(const Segment& segment) {
    if (!first_) first_ = segment;
    const FixedPoint from = current_;
    Append(segment);
    // A curve adds three points at once, so a piece can reach 8194.
    if (piece_.size() < kPointsPerStrokePiece) return;
    EndPiece();
    StartPiece(from);
    Append(segment);
  }

  void Append(const Segment& segment) {
    if (segment.controls) {
      for (const FixedPoint control : *segment.controls) AppendPathPoint(piece_, PathCode::Curve, control);
    }
    AppendPathPoint(piece_, segment.controls ? PathCode::Curve : PathCode::LineTo, segment.end);
    current_ = segment.end;
  }

  PathPoints piece_;
  FunctionRef<void(PathRange)> stroke_;
  FixedPoint start_;
  FixedPoint current_;
  std::optional<Segment> first_;
};

}  // namespace

void ForEachStrokePiece(AppContext& ctx, PathRange subpath, FunctionRef<void(PathRange)> stroke) {
  StrokeCutter cutter(ctx, stroke);
  im::WalkPath(subpath, cutter);
  // The walk does not flush the last piece.
  cutter.EndPiece();
}

}  // namespace qv::pdf::render
