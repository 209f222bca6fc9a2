#include "fonts/stroke_thickening.h"

#include <cmath>

namespace qv::fonts {
namespace {

constexpr double kLongestMiter = 3;

struct Vector2 {
  double x;
  double y;
};

Vector2 ToVector(FixedPoint p) { return {p.x.ToDouble(), p.y.ToDouble()}; }

/// The unit normal on the right of the way from `from` to `to`.
Vector2 RightNormal(FixedPoint from, FixedPoint to) {
  const double dx = (to.x - from.x).ToDouble();
  const double dy = (to.y - from.y).ToDouble();
  const double length = std::hypot(dx, dy);
  return {dy / length, -dx / length};
}

/// Twice the area that the contour's control polygon encloses, positive when it turns anticlockwise with y up.
double WindingArea(std::span<const FixedPoint> contour) {
  double area = 0;
  for (size_t i = 0; i < contour.size(); ++i) {
    const Vector2 p = ToVector(contour[i]);
    const Vector2 q = ToVector(contour[(i + 1) % contour.size()]);
    area += p.x * q.y - q.x * p.y;
  }
  return area;
}

/// Calls `visit` with each contour's points, and the cursor of its first.
template <class Visit>
void ForEachContour(AppContext& ctx, PathPoints& path, PathPoints::Cursor first, Visit&& visit) {
  TransientHeap& arena = ctx.Arena();
  PathPoints::Cursor start = first;
  while (start != path.end()) {
    if (start->Code() != PathCode::MoveTo) {
      ++start;
      continue;
    }
    PathPoints::Cursor end = start;
    size_t count = 0;
    do {
      ++end;
      ++count;
    } while (end != path.end() && end->Code() != PathCode::MoveTo && end->Code() != PathCode::Close);
    const TransientHeap::Frame frame(arena);
    const std::span<FixedPoint> points = arena.NewArray<FixedPoint>(count);
    PathPoints::Cursor point = start;
    for (FixedPoint& p : points) p = (point++)->Position();
    visit(start, points);
    start = end;
  }
}

/// The neighbour of `index` that lies elsewhere, stepping by `step` around the contour; `index` itself when
/// every point coincides.
size_t Neighbour(std::span<const FixedPoint> contour, size_t index, size_t step) {
  size_t other = index;
  do {
    other = (other + step) % contour.size();
  } while (other != index && contour[other] == contour[index]);
  return other;
}

}  // namespace

void ThickenStrokes(AppContext& ctx, PathPoints& path, PathPoints::Cursor first, Fixed16_16 distance) {
  double winding = 0;
  ForEachContour(ctx, path, first, [&](PathPoints::Cursor, std::span<FixedPoint> contour) {
    winding += WindingArea(contour);
  });
  if (winding == 0 || distance == 0_fx) return;
  // Outside lies on the right of an anticlockwise outline's way.
  const double outwards = (winding > 0 ? 1 : -1) * distance.ToDouble();

  ForEachContour(ctx, path, first, [&](PathPoints::Cursor start, std::span<FixedPoint> contour) {
    if (contour.size() < 3) return;
    PathPoints::Cursor cursor = start;
    for (size_t i = 0; i < contour.size(); ++i, ++cursor) {
      const size_t before = Neighbour(contour, i, contour.size() - 1);
      const size_t after = Neighbour(contour, i, 1);
      if (before == i) return;
      const Vector2 n1 = RightNormal(contour[before], contour[i]);
      const Vector2 n2 = RightNormal(contour[i], contour[after]);
      const Vector2 sum = {n1.x + n2.x, n1.y + n2.y};
      const double length = std::hypot(sum.x, sum.y);
      // Where the contour turns right back the corner has no side to move to.
      if (length < 1e-6) continue;
      // The corner moves along the bisector, as far as keeps both edges at the distance.
      const double miter = std::min(2 / length, kLongestMiter) * outwards / length;
      const FixedPoint p = contour[i];
      *cursor = PackedPoint(cursor->Code(), {p.x + Fixed16_16::FromDouble(sum.x * miter),
                                             p.y + Fixed16_16::FromDouble(sum.y * miter)});
    }
  });
}

}  // namespace qv::fonts
