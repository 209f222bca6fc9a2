#include "im/area_accumulator.h"

#include <algorithm>
#include <cmath>

#include "im/path_walk.h"
#include "im/work_counter.h"
#include "runtime/memory_buffer.h"
#include "runtime/search.h"
#include "runtime/vector.h"

namespace qv::im {
namespace {

constexpr int kLinesPerRow = 4;
/// Beyond this many steps a curve is some hundreds of pixels long, and longer than any glyph.
constexpr int kMostCurveSteps = 64;

struct Point {
  double x;
  double y;
};

/// A straight piece of the outline, top first, in pixels from the box's corner.
struct Segment {
  Point top;
  Point bottom;
  int32_t winding;
};

/// The outline as straight pieces, curves cut so that their chords stray from them by a fiftieth of a pixel
/// at most.
class Flattener {
 public:
  Flattener(AppContext& ctx, const Matrix& matrix, const IntRect& box, Vector<Segment>& segments)
      : matrix_(matrix), box_(box), segments_(segments), work_(ctx) {}

  void MoveTo(FixedPoint p) {
    Close();
    start_ = current_ = ToPixels(p);
  }

  void LineTo(FixedPoint p) { AddLine(ToPixels(p)); }

  void CurveTo(FixedPoint c1, FixedPoint c2, FixedPoint p) {
    const Point p0 = current_, p1 = ToPixels(c1), p2 = ToPixels(c2), p3 = ToPixels(p);
    // The chords of n equal steps stray from the curve by at most 3/4 of its largest second difference of
    // control points over n².
    const double bend = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                 std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const double steps_wanted = std::ceil(std::sqrt(0.75 * bend * 50));
    const int steps = static_cast<int>(std::clamp(steps_wanted, 1.0, 1.0 * kMostCurveSteps));
    for (int i = 1; i < steps; ++i) {
      const double t = static_cast<double>(i) / steps, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      AddLine({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    AddLine(p3);
  }

  void Close() { AddLine(start_); }

 private:
  Point ToPixels(FixedPoint p) const {
    const FixedPoint device = TransformPoint(p, matrix_);
    return {device.x.ToDouble() - box_.x0, device.y.ToDouble() - box_.y0};
  }

  void AddLine(Point to) {
    const Point from = std::exchange(current_, to);
    work_.AddWork(WorkCounter::kPathElement);
    // Level pieces, and those above or below the box, cross no line that is sampled.
    if (from.y == to.y || std::max(from.y, to.y) <= 0 || std::min(from.y, to.y) >= box_.Height()) return;
    segments_.PushBack(from.y < to.y ? Segment{from, to, 1} : Segment{to, from, -1});
  }

  const Matrix& matrix_;
  IntRect box_;
  Vector<Segment>& segments_;
  WorkCounter work_;
  Point start_{};
  Point current_{};
};

/// Where the outline crosses a line, and which way.
struct Crossing {
  double x;
  int32_t winding;
};

}  // namespace

IntRect AccumulatedBounds(PathRange path, const Matrix& matrix, const IntRect& clip) {
  FixedRect box = {Fixed16_16::Max(), Fixed16_16::Max(), Fixed16_16::Min(), Fixed16_16::Min()};
  for (const PackedPoint point : path) {
    if (point.Code() == PathCode::Close) continue;
    const FixedPoint p = TransformPoint(point.Position(), matrix);
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
  }
  if (box.x0 > box.x1) return {};
  const IntRect pixels = IntersectRect(FixedRectToIntRect(box), clip);
  return pixels.IsEmpty() ? IntRect{} : pixels;
}

void AccumulateCoverage(AppContext& ctx, PathRange path, const Matrix& matrix, const IntRect& box,
                        std::span<uint8_t> bitmap) {
  std::ranges::fill(bitmap, 0);
  if (box.IsEmpty()) return;
  Vector<Segment> segments(ctx);
  Flattener flattener(ctx, matrix, box, segments);
  WalkPath(path, flattener);
  flattener.Close();
  // From the top down, so that a row looks only at those that have begun.
  QuickSort(segments, [](const Segment& segment) { return segment.top.y; });

  const int32_t width = box.Width();
  MemoryBuffer<double> row(ctx, static_cast<size_t>(width) + 1, 0.0);
  Vector<Crossing> crossings(ctx);
  WorkCounter work(ctx);
  size_t begun = 0;
  for (int32_t y = 0; y < box.Height(); ++y) {
    std::ranges::fill(row, 0.0);
    for (int line = 0; line < kLinesPerRow; ++line) {
      const double level = y + (line + 0.5) / kLinesPerRow;
      while (begun < segments.size() && segments[begun].top.y <= level) ++begun;
      crossings.Clear();
      for (size_t i = 0; i < begun; ++i) {
        const Segment& segment = segments[i];
        if (segment.bottom.y <= level) continue;
        const double along = (level - segment.top.y) / (segment.bottom.y - segment.top.y);
        crossings.PushBack({segment.top.x + along * (segment.bottom.x - segment.top.x), segment.winding});
      }
      work.AddWork(static_cast<uint32_t>(begun) + WorkCounter::kEdge);
      QuickSort(crossings, [](const Crossing& crossing) { return crossing.x; });
      // Between two crossings of non-zero winding the line is inside; the ends of that stretch may cut pixels.
      int32_t winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].winding;
        if (winding == 0) continue;
        const double left = std::clamp(crossings[i].x, 0.0, 1.0 * width);
        const double right = std::clamp(crossings[i + 1].x, 0.0, 1.0 * width);
        for (auto x = static_cast<int32_t>(left); x < right; ++x)
          row[x] += (std::min(right, x + 1.0) - std::max(left, 1.0 * x)) / kLinesPerRow;
      }
    }
    for (int32_t x = 0; x < width; ++x) {
      bitmap[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::lround(std::min(row[x], 1.0) * UINT8_MAX));
    }
  }
}

}  // namespace qv::im
