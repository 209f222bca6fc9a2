/*
 * Turns paths written with double coordinates into one coverage byte per pixel of a clip
 * rectangle, so that tests can look up single pixels or sum an area. Chained calls append
 * fixed-point points, and the builder converts implicitly to the range that the scan converter
 * takes. Fill scans that range row by row and copies the bytes out, so the result no longer needs
 * the converter.
 */
#pragma once

#include <numeric>
#include <vector>

#include "im/scan_converter.h"
#include "im/vector2.h"

namespace qv::im {

/// Writes paths in tests: `TestPath(ctx).Move({0, 0}).Line({4, 0})`.
class TestPath {
 public:
  explicit TestPath(AppContext& ctx) : points_(ctx, 100) {}

  TestPath& Move(Vector2 p) { return Add(PathCode::MoveTo, p); }
  TestPath& Line(Vector2 p) { return Add(PathCode::LineTo, p); }
  TestPath& Curve(Vector2 a, Vector2 b, Vector2 p) {
    return Add(PathCode::Curve, a).Add(PathCode::Curve, b).Add(PathCode::Curve, p);
  }
  TestPath& Close() { return Add(PathCode::Close, {}); }

  TestPath& Polyline(const std::vector<Vector2>& points) {
    // The first point is told by its address, not its value, so a later point with the same
    // coordinates does not start a new contour.
    for (const Vector2& p : points) Add(&p == points.data() ? PathCode::MoveTo : PathCode::LineTo, p);
    return *this;
  }

  TestPath& Circle(Vector2 center, double radius) {
    constexpr double kHandle = 0.5522847498;
    Move(center + Vector2{radius, 0});
    for (Vector2 from : {Vector2{radius, 0}, {0, radius}, {-radius, 0}, {0, -radius}}) {
      const Vector2 to = from.TurnedLeft();
      Curve(center + from + kHandle * to, center + to + kHandle * from, center + to);
    }
    return Close();
  }

  operator PathRange() const { return points_.All(); }

 private:
  TestPath& Add(PathCode code, Vector2 p) {
    AppendPathPoint(points_, code, p.ToFixed());
    return *this;
  }

  PathPoints points_;
};

/// The coverage bytes of a clip rectangle.
struct Coverage {
  /// Asks only for the rows whose number is a multiple of `row_step`.
  Coverage(ScanConverter&& converter, const IntRect& clip, int row_step = 1)
      : box(clip), bytes(static_cast<size_t>(clip.Width()) * clip.Height()) {
    const IntRect bounds = converter.Bounds();
    for (int32_t y = bounds.y0; y < bounds.y1; ++y) {
      // Rows passed over are not scanned and keep their zero bytes.
      if (y % row_step != 0) continue;
      converter.ScanRow(y);
      const SpanRun* run = converter.Runs().data();
      // Columns only rise, so one pass over the runs serves the whole row. The last run must end
      // beyond the box.
      for (int32_t x = box.x0; x < box.x1; ++x) {
        while (run->end <= x) ++run;
        if (run->kind == SpanKind::Empty) continue;
        // Partial bytes count from the left of the converter's bounds, which can differ from the
        // left of the box.
        bytes[Index(x, y)] = run->kind == SpanKind::Full ? 255 : converter.CoverageBytes()[x - bounds.x0];
      }
    }
  }

  int At(int32_t x, int32_t y) const { return bytes[Index(x, y)]; }
  double Area() const { return std::accumulate(bytes.begin(), bytes.end(), 0.0) / 255; }
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - box.y0) * box.Width() + (x - box.x0);
  }

  IntRect box;
  std::vector<uint8_t> bytes;
};

inline Coverage Fill(AppContext& ctx, PathRange path, const IntRect& clip, FillRule rule = FillRule::NonZero,
                     const Matrix& matrix = {}, int row_step = 1) {
  return {ScanConverter(ctx, path, clip, matrix, rule), clip, row_step};
}

}  // namespace qv::im
