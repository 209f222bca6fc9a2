#pragma once

#include "im/stroker/stroke_job.h"
#include "im/vector2.h"
#include "runtime/packed_point.h"

namespace qv::im::stroker {

/// Writes the outline, which is built in the space where the pen is round, in user space. A join may still
/// move the end of the line that was written last.
class StrokeOutput {
 public:
  StrokeOutput(PathPoints& path, const LinearMap& from_pen) : path_(path), from_pen_(from_pen) {}

  void MoveTo(Vector2 p) { EndElementAt(PathCode::MoveTo, p); }
  void LineTo(Vector2 p) { EndElementAt(PathCode::LineTo, p); }

  void CurveTo(Vector2 c1, Vector2 c2, Vector2 p) {
    AppendPathPoint(path_, PathCode::Curve, from_pen_(c1).ToFixed());
    AppendPathPoint(path_, PathCode::Curve, from_pen_(c2).ToFixed());
    EndElementAt(PathCode::Curve, p);
  }

  void Close() { AppendPathPoint(path_, PathCode::Close); }

  /// Where the newest element begins.
  Vector2 LastStart() const { return last_start_; }

  void MoveLineEnd(Vector2 p) {
    path_.Back() = {PathCode::LineTo, from_pen_(p).ToFixed()};
    current_ = p;
  }

 private:
  void EndElementAt(PathCode code, Vector2 p) {
    AppendPathPoint(path_, code, from_pen_(p).ToFixed());
    last_start_ = std::exchange(current_, p);
  }

  PathPoints& path_;
  const LinearMap from_pen_;
  Vector2 last_start_;
  Vector2 current_;
};

}  // namespace qv::im::stroker
