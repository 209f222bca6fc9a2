#include "im/clip_region.h"

#include <algorithm>

#include "im/pixel_arithmetic.h"
#include "runtime/vector.h"

namespace qv::im {
namespace {

using Spans = std::span<const ClipSpan>;

/// Collects spans, row after row, with the coverage of the partial ones in a pool of their own.
class SpanList {
 public:
  explicit SpanList(AppContext& ctx) : pieces_(ctx), samples_(ctx) {}

  /// Makes room for what a region of that many rows with an edge at each end usually needs, so that the
  /// lists seldom grow.
  void Reserve(int32_t rows) {
    pieces_.Reserve(3 * static_cast<size_t>(rows));
    samples_.Reserve(4 * static_cast<size_t>(rows));
  }

  bool IsEmpty() const { return pieces_.empty(); }
  bool HasCoverage() const { return !samples_.empty(); }

  /// Returns the index that the new row's first span will have.
  uint32_t StartRow() { return row_start_ = static_cast<uint32_t>(pieces_.size()); }

  /// Adds whole columns, which must not start left of the last ones, to the current row.
  void AddWhole(int32_t x0, int32_t x1) {
    if (x0 >= x1) return;
    if (pieces_.size() > row_start_ && pieces_.Back().first < 0 && x0 <= pieces_.Back().x1) {
      pieces_.Back().x1 = std::max(pieces_.Back().x1, x1);
    } else {
      pieces_.PushBack({x0, x1, -1});
    }
  }

  /// Adds columns [x0, x1) after the last ones, and returns room for their coverage.
  uint8_t* AddPartial(int32_t x0, int32_t x1) {
    const size_t first = samples_.size();
    samples_.Resize(first + static_cast<size_t>(x1 - x0));
    // A partial piece is the last of the pool, so one that it continues grows in place.
    if (pieces_.size() > row_start_ && pieces_.Back().first >= 0 && pieces_.Back().x1 == x0) {
      pieces_.Back().x1 = x1;
    } else {
      pieces_.PushBack({x0, x1, static_cast<ptrdiff_t>(first)});
    }
    return samples_.data() + first;
  }

  /// Adds the pixels of a run that have any coverage at all.
  void AddCovered(const PlaneDescriptor& shape, PixelRun run) {
    if (&shape == &kEmptyPlane) return;
    if (&shape == &kFullPlane) return AddWhole(run.x0, run.x1);
    const ptrdiff_t stride = shape.layout.pixel_stride;
    const uint8_t* coverage = shape.At(run.x0, run.y);
    for (int32_t x = run.x0; x < run.x1;) {
      for (; x < run.x1 && *coverage == 0; ++x) coverage += stride;
      const int32_t start = x;
      const uint8_t* const first = coverage;
      for (; x < run.x1 && *coverage != 0; ++x) coverage += stride;
      if (start == x) continue;
      uint8_t* out = AddPartial(start, x);
      for (int32_t i = 0; i < x - start; ++i) out[i] = first[i * stride];
    }
  }

  /// Walks a and b together, and adds what `operation` makes of each stretch where they are alike.
  void AddCombination(ClipOperation operation, Spans a, Spans b) {
    // Most clips meet the rectangle of the page or of a band, which only trims them.
    if (operation == ClipOperation::Copy || b.empty()) {
      if (operation != ClipOperation::Intersection) AddWithin(a, INT32_MIN, INT32_MAX);
      return;
    }
    if (operation == ClipOperation::Intersection && b.size() == 1 && !b.front().coverage)
      return AddWithin(a, b.front().x0, b.front().x1);
    if (operation == ClipOperation::Intersection && a.size() == 1 && !a.front().coverage)
      return AddWithin(b, a.front().x0, a.front().x1);
    int32_t x = std::min(a.empty() ? kEndOfRow : a.front().x0, b.empty() ? kEndOfRow : b.front().x0);
    const bool both = operation == ClipOperation::Intersection;
    while (both ? !a.empty() && !b.empty() : !a.empty() || !b.empty()) {
      const ClipSpan* in_a = SpanAt(a, x);
      const ClipSpan* in_b = SpanAt(b, x);
      const int32_t end = std::min(NextEdge(a, in_a), NextEdge(b, in_b));
      if (both ? in_a && in_b : in_a || in_b) {
        AddStretch(operation, x, end, in_a, in_b);
      }
      x = end;
      if (in_a && x == in_a->x1) a = a.subspan(1);
      if (in_b && x == in_b->x1) b = b.subspan(1);
    }
  }

  /// Adds the part of `spans` that lies in columns [x0, x1).
  void AddWithin(Spans spans, int32_t x0, int32_t x1) {
    for (const ClipSpan& span : spans) {
      const int32_t from = std::max(span.x0, x0);
      const int32_t to = std::min(span.x1, x1);
      if (from >= to) continue;
      if (!span.coverage) {
        AddWhole(from, to);
      } else {
        std::copy_n(span.coverage + (from - span.x0), to - from, AddPartial(from, to));
      }
    }
  }

  /// The spans that have been added, with their coverage in `heap`.
  Spans Finish(TransientHeap& heap) const {
    const std::span<uint8_t> samples = heap.Copy(samples_.Span());
    const std::span<ClipSpan> spans = heap.NewArray<ClipSpan>(pieces_.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      const Piece& piece = pieces_[i];
      spans[i] = {piece.x0, piece.x1, piece.first < 0 ? nullptr : samples.data() + piece.first};
    }
    return spans;
  }

 private:
  struct Piece {
    int32_t x0;
    int32_t x1;
    ptrdiff_t first;  ///< Of its coverage in the pool; negative for whole pixels.
  };

  /// The span of `spans` that holds column x, where x is not right of the first.
  static const ClipSpan* SpanAt(Spans spans, int32_t x) {
    return !spans.empty() && spans.front().x0 <= x ? &spans.front() : nullptr;
  }

  static int32_t NextEdge(Spans spans, const ClipSpan* inside) {
    if (inside) return inside->x1;
    return spans.empty() ? kEndOfRow : spans.front().x0;
  }

  static uint8_t CoverageAt(const ClipSpan* span, int32_t x) {
    if (!span) return 0;
    return span->coverage ? span->coverage[x - span->x0] : kFullSample;
  }

  void AddStretch(ClipOperation operation, int32_t x0, int32_t x1, const ClipSpan* a, const ClipSpan* b) {
    const bool a_whole = a && !a->coverage;
    const bool b_whole = b && !b->coverage;
    if (operation == ClipOperation::Intersection ? a_whole && b_whole : a_whole || b_whole) {
      return AddWhole(x0, x1);
    }
    uint8_t* out = AddPartial(x0, x1);
    for (int32_t x = x0; x < x1; ++x) {
      *out++ = operation == ClipOperation::Intersection ? Mul(CoverageAt(a, x), CoverageAt(b, x))
                                                        : Union(CoverageAt(a, x), CoverageAt(b, x));
    }
  }

  Vector<Piece> pieces_;
  Vector<uint8_t> samples_;
  uint32_t row_start_ = 0;
};

/// The coverage of one row of a painter, kept until the next.
class PaintedRow {
 public:
  PaintedRow(AppContext& ctx, TransientHeap& heap, const IntRect& columns)
      : spans_(ctx),
        x0_(columns.x0),
        samples_(columns.IsEmpty() ? nullptr : heap.NewArray<uint8_t>(columns.Width()).data()) {}

  Spans All() const { return spans_.Span(); }
  void Clear() { spans_.Clear(); }

  /// Adds the pixels of a run that have any coverage at all.
  void Add(const PlaneDescriptor& shape, PixelRun run) {
    if (&shape == &kEmptyPlane) return;
    if (&shape == &kFullPlane) return Append({run.x0, run.x1});
    const uint8_t* coverage = shape.At(run.x0, run.y);
    for (int32_t x = run.x0; x < run.x1; ++x, coverage += shape.layout.pixel_stride) {
      if (*coverage == 0) continue;
      uint8_t* sample = samples_ + (x - x0_);
      *sample = *coverage;
      if (!spans_.empty() && spans_.Back().coverage && spans_.Back().x1 == x) {
        ++spans_.Back().x1;
      } else {
        spans_.PushBack({x, x + 1, sample});
      }
    }
  }

 private:
  void Append(ClipSpan span) {
    if (!spans_.empty() && !spans_.Back().coverage && spans_.Back().x1 == span.x0) {
      spans_.Back().x1 = span.x1;
    } else {
      spans_.PushBack(span);
    }
  }

  Vector<ClipSpan> spans_;
  int32_t x0_;
  uint8_t* samples_;  ///< By column; spans point into it.
};

IntRect CombineBounds(ClipOperation operation, const IntRect& a, const IntRect& b) {
  if (operation == ClipOperation::Copy) return a;
  return operation == ClipOperation::Union ? RectUnion(a, b) : IntersectRect(a, b);
}

}  // namespace

template <typename RowWriter>
ClipRegion ClipRegion::Build(AppContext& ctx, TransientHeap& heap, const IntRect& bounds, RowWriter write_row) {
  if (bounds.IsEmpty()) return {};
  const std::span<uint32_t> row_starts = heap.NewArray<uint32_t>(static_cast<size_t>(bounds.Height()) + 1);
  SpanList spans(ctx);
  spans.Reserve(bounds.Height());
  uint32_t* row_start = row_starts.data();
  for (int32_t y = bounds.y0; y < bounds.y1; ++y) {
    *row_start++ = spans.StartRow();
    write_row(y, spans);
  }
  *row_start = spans.StartRow();
  if (spans.IsEmpty()) return {};

  ClipRegion region;
  region.bounds_ = bounds;
  region.has_coverage_ = spans.HasCoverage();
  region.spans_ = spans.Finish(heap).data();
  region.row_starts_ = row_starts.data();
  return region;
}

template <typename RowSource>
ClipRegion ClipRegion::Build(AppContext& ctx, TransientHeap& heap, ClipOperation operation,
                             const IntRect& bounds, RowSource row_of_a, const ClipRegion& b) {
  return Build(ctx, heap, bounds, [&](int32_t y, SpanList& spans) {
    if (operation == ClipOperation::Intersection && b.Row(y).empty()) return;
    spans.AddCombination(operation, row_of_a(y), operation == ClipOperation::Copy ? Spans() : b.Row(y));
  });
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
  // Within a rectangle, which is the common case, every covered pixel of the painted area is inside.
  if (operation == ClipOperation::Copy ||
      (operation == ClipOperation::Intersection && other.IsRectangular())) {
    return Build(walkers.Context(), heap, painted, [&](int32_t y, SpanList& spans) {
      walkers.SetRow(y);
      walkers.ForEachRun(painter, {y, painted.x0, painted.x1}, [&](PixelRun run) {
        painter.Produce(run);
        spans.AddCovered(painter.Planes().Shape(), run);
      });
    });
  }
  PaintedRow row(walkers.Context(), walkers.Heap(), painted);
  const auto scan_row = [&](int32_t y) {
    row.Clear();
    if (y < painted.y0 || y >= painted.y1) return row.All();
    walkers.SetRow(y);
    walkers.ForEachRun(painter, {y, painted.x0, painted.x1}, [&](PixelRun run) {
      painter.Produce(run);
      row.Add(painter.Planes().Shape(), run);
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
