#pragma once

#include "runtime/packed_point.h"

namespace qv::im {

/// Reads a path element by element, calling `MoveTo(p)`, `LineTo(p)`, `CurveTo(c1, c2, p)` and `Close()` on
/// the visitor. A path that draws before it has moved counts as empty, and a curve that lacks points ends it.
template <class Visitor>
void WalkPath(PathRange path, Visitor& visitor) {
  auto point = path.begin();
  while (point != path.end() && point->Code() == PathCode::Close) ++point;
  if (point == path.end() || point->Code() != PathCode::MoveTo) return;

  for (; point != path.end(); ++point) {
    const FixedPoint p = point->Position();
    switch (point->Code()) {
      case PathCode::MoveTo: visitor.MoveTo(p); break;
      case PathCode::LineTo: visitor.LineTo(p); break;
      case PathCode::Close: visitor.Close(); break;
      case PathCode::Curve:
        if (++point == path.end()) return;
        const FixedPoint second_control = point->Position();
        if (++point == path.end()) return;
        visitor.CurveTo(p, second_control, point->Position());
        break;
    }
  }
}

}  // namespace qv::im
