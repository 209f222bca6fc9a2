#include "im/clip_region.h"

#include <algorithm>

#include "runtime/vector.h"

namespace qv::im {
namespace {

using Spans = std::span<const ClipSpan>;

/// Collects spans, row after row.
class SpanList {
 public:
  explicit SpanList(AppContext& ctx) : spans_(ctx) {}

  Spans All() const { return spans_.Span(); }

  /// Returns the index that the new row's first span will have.
  uint32_t StartRow() { return row_start_ = static_cast<uint32_t>(spans_.size()); }

  void Clear() {
    spans_.Clear();
    row_start_ = 0;
  }

  /// Adds columns, which must not start left of the last ones, to the current row.
  void Add(ClipSpan span) {
    if (span.x0 >= span.x1) return;
    if (spans_.size() > row_start_ && span.x0 <= spans_.Back().x1) {
      spans_.Back().x1 = std::max(spans_.Back().x1, span.x1);
    } else {
      spans_.PushBack(span);
    }
  }

  /// Adds the pixels of a run that have any coverage at all.
  void AddCovered(const PlaneDescriptor& shape, PixelRun run) {
    if (&shape == &kEmptyPlane) return;
    if (&shape == &kFullPlane) return Add({run.x0, run.x1});
    const uint8_t* coverage = shape.At(run.x0, run.y);
    for (int32_t x = run.x0; x < run.x1; ++x, coverage += shape.layout.pixel_stride) {
      if (*coverage != 0) Add({x, x + 1});
    }
  }

  void AddUnion(Spans a, Spans b) {
    while (!a.empty() || !b.empty()) {
      Spans& leftmost = b.empty() || (!a.empty() && a.front().x0 < b.front().x0) ? a : b;
      Add(leftmost.front());
      leftmost = leftmost.subspan(1);
    }
  }

  void AddIntersection(Spans a, Spans b) {
    while (!a.empty() && !b.empty()) {
      Add({std::max(a.front().x0, b.front().x0), std::min(a.front().x1, b.front().x1)});
      Spans& first_to_end = a.front().x1 < b.front().x1 ? a : b;
      first_to_end = first_to_end.subspan(1);
    }
  }

 private:
  Vector<ClipSpan> spans_;
  uint32_t row_start_ = 0;
};

IntRect CombineBounds(ClipOperation operation, const IntRect& a, const IntRect& b) {
  if (operation == ClipOperation::Copy) return a;
  return operation == ClipOperation::Union ? RectUnion(a, b) : IntersectRect(a, b);
}

}  // namespace

template <typename RowSource>
ClipRegion ClipRegion::Build(AppContext& ctx, TransientHeap& heap, ClipOperation operation,
                             const IntRect& bounds, RowSource row_of_a, const ClipRegion& b) {
  if (bounds.IsEmpty()) return {};
  const std::span<uint32_t> row_starts = heap.NewArray<uint32_t>(static_cast<size_t>(bounds.Height()) + 1);
  SpanList spans(ctx);
  uint32_t* row_start = row_starts.data();
  for (int32_t y = bounds.y0; y < bounds.y1; ++y) {
    *row_start++ = spans.StartRow();
    if (operation == ClipOperation::Intersection) {
      if (!b.Row(y).empty()) spans.AddIntersection(row_of_a(y), b.Row(y));
    } else {
      spans.AddUnion(row_of_a(y), operation == ClipOperation::Union ? b.Row(y) : Spans());
    }
  }
  *row_start = spans.StartRow();
  if (spans.All().empty()) return {};

  ClipRegion region;
  region.bounds_ = bounds;
  region.spans_ = heap.Copy(spans.All()).data();
  region.row_starts_ = row_starts.data();
  return region;
}

ClipRegion ClipRegion::InitFromRect(const IntRect& rect) {
  ClipRegion region;
  if (!rect.IsEmpty()) {
    region.bounds_ = rect;
    region.columns_ = {rect.x0, rect.x1};
  }
  return region;
}

ClipRegion ClipRegion::InitFromPainter(TransientHeap& heap, ClipOperation operation,
                                       PlaneWalkerGroup& walkers, RasterPainter& painter,
                                       const ClipRegion& other) {
  const IntRect bounds = CombineBounds(operation, painter.Bounds(), other.bounds_);
  const IntRect painted = IntersectRect(bounds, painter.Bounds());
  SpanList row(walkers.Context());
  const auto scan_row = [&](int32_t y) {
    row.Clear();
    if (y < painted.y0 || y >= painted.y1) return row.All();
    walkers.SetRow(y);
    walkers.ForEachRun(painter, {y, painted.x0, painted.x1}, [&](PixelRun run) {
      painter.Produce(run);
      row.AddCovered(painter.Planes().Shape(), run);
    });
    return row.All();
  };
  return Build(walkers.Context(), heap, operation, bounds, scan_row, other);
}

ClipRegion ClipRegion::Combine(AppContext& ctx, TransientHeap& heap, ClipOperation operation,
                               const ClipRegion& a, const ClipRegion& b) {
  const IntRect bounds = CombineBounds(operation, a.bounds_, b.bounds_);
  if (operation == ClipOperation::Intersection && a.IsRectangular() && b.IsRectangular())
    return InitFromRect(bounds);
  return Build(
      ctx, heap, operation, bounds, [&](int32_t y) { return a.Row(y); }, b);
}

}  // namespace qv::im
