// Paths as runs of packed points, eight bytes each, that carry their segment codes in their lowest bits.
#pragma once

#include "runtime/chunked_stack.h"
#include "runtime/geometry.h"

namespace qv {

/// A curve is three `Curve` points in a row: two control points and the end. A `Close` point has no position.
enum class PathCode : uint8_t { MoveTo = 0, LineTo = 1, Curve = 2, Close = 3 };

/// Which points are inside a path that crosses itself, or has several contours.
enum class FillRule : uint8_t { NonZero, EvenOdd };

/// A point of a path in eight bytes: the lowest bit of each coordinate carries half of the segment code.
/// Display lists, fonts, the stroker and the scan converter all share this form.
class PackedPoint {
 public:
  constexpr PackedPoint() = default;
  constexpr PackedPoint(PathCode code, FixedPoint p = {})
      : x_((p.x.raw & ~1) | (static_cast<int32_t>(code) & 1)),
        y_((p.y.raw & ~1) | static_cast<int32_t>(code) >> 1) {}

  constexpr PathCode Code() const { return static_cast<PathCode>((x_ & 1) | (y_ & 1) << 1); }
  constexpr FixedPoint Position() const {
    return {Fixed16_16::FromRaw(x_ & ~1), Fixed16_16::FromRaw(y_ & ~1)};
  }

  constexpr bool operator==(const PackedPoint&) const = default;

 private:
  int32_t x_ = 0;
  int32_t y_ = 0;
};

/// A store of paths, and a view of one path in such a store.
using PathPoints = ChunkedStack<PackedPoint>;
using PathRange = PathPoints::Range;

inline void AppendPathPoint(PathPoints& points, PathCode code, FixedPoint p = {}) { points.Push({code, p}); }

/// The box around a path's points, control points included. Without any it is inverted: (max, max, min, min).
inline FixedRect PackedPointBounds(PathRange path) {
  FixedRect box = {Fixed16_16::Max(), Fixed16_16::Max(), Fixed16_16::Min(), Fixed16_16::Min()};
  for (PackedPoint point : path) {
    if (point.Code() == PathCode::Close) continue;
    const FixedPoint p = point.Position();
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
  }
  return box;
}

}  // namespace qv
