#pragma once

#include "im/vector2.h"
#include "runtime/packed_point.h"

namespace qv::im::stroker {

/// Writes the outline. A join may still move the end of the line that was written last.
class StrokeOutput {
 public:
  explicit StrokeOutput(PathPoints& path) : path_(path) {}

  void MoveTo(Vector2 p) { EndElementAt(PathCode::MoveTo, p); }
  void LineTo(Vector2 p) { EndElementAt(PathCode::LineTo, p); }

  void CurveTo(Vector2 c1, Vector2 c2, Vector2 p) {
    AppendPathPoint(path_, PathCode::Curve, c1.ToFixed());
    AppendPathPoint(path_, PathCode::Curve, c2.ToFixed());
    EndElementAt(PathCode::Curve, p);
  }

  void Close() { AppendPathPoint(path_, PathCode::Close); }

  /// Where the newest element begins.
  Vector2 LastStart() const { return last_start_; }

  void MoveLineEnd(Vector2 p) {
    path_.Back() = {PathCode::LineTo, p.ToFixed()};
    current_ = p;
  }

 private:
  void EndElementAt(PathCode code, Vector2 p) {
    AppendPathPoint(path_, code, p.ToFixed());
    last_start_ = std::exchange(current_, p);
  }

  PathPoints& path_;
  Vector2 last_start_;
  Vector2 current_;
};

}  // namespace qv::im::stroker
