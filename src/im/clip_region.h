// The pixels that a clip lets through, and how much of each.
#pragma once

#include <cstdint>
#include <span>

#include "im/raster_painter.h"

namespace qv::im {

/// The columns [x0, x1) of a row, and how much of each the clip lets through.
struct ClipSpan {
  int32_t x0;
  int32_t x1;
  const uint8_t* coverage = nullptr;  ///< One sample for each column; null where every pixel is whole.
};

/// How a new clip region is made from two areas.
enum class ClipOperation { Copy, Union, Intersection };

/// The pixels that a clip lets through, and how much of each: any pixel that a clipping shape touches is
/// inside, and a pixel at its edge carries the shape's anti-aliased coverage. Marks work only inside, and are
/// weighted by that coverage there. Intersecting regions multiplies their coverage; uniting them adds it as
/// independent coverages add.
///
/// A region is an immutable value, cheap to copy. A rectangle needs no storage; the rows of any other shape
/// lie in the heap that its builder was given, and last as long as that heap's current frame.
class ClipRegion {
 public:
  /// Lets nothing through.
  ClipRegion() = default;

  static ClipRegion InitFromRect(const IntRect& rect);

  /// Combines the coverage of `painter`, be it a path's or the glyphs' of a text, with `other`; Copy ignores
  /// `other`. The painter must have finite bounds, and is used up.
  static ClipRegion InitFromPainter(TransientHeap& heap, ClipOperation operation, PlaneWalkerGroup& walkers,
                                    RasterPainter& painter, const ClipRegion& other);

  /// Copy ignores `b`.
  static ClipRegion Combine(AppContext& ctx, TransientHeap& heap, ClipOperation operation,
                            const ClipRegion& a, const ClipRegion& b);

  /// No pixel outside them is inside, though they need not be tight.
  const IntRect& Bounds() const { return bounds_; }

  /// Whether the region is exactly its bounds.
  bool IsRectangular() const { return !row_starts_; }

  /// Whether some span has partial coverage; otherwise the region is all or nothing.
  bool HasCoverage() const { return has_coverage_; }

  /// The inside of row y, from left to right. The spans are not empty and do not overlap, and two that touch
  /// are not both whole.
  std::span<const ClipSpan> Row(int32_t y) const {
    if (y < bounds_.y0 || y >= bounds_.y1) return {};
    if (IsRectangular()) return {&columns_, 1};
    const uint32_t* start = row_starts_ + (y - bounds_.y0);
    return {spans_ + start[0], spans_ + start[1]};
  }

 private:
  /// Makes the rows of `bounds`, each added by write_row(y, spans) to a list of spans.
  template <typename RowWriter>
  static ClipRegion Build(AppContext& ctx, TransientHeap& heap, const IntRect& bounds, RowWriter write_row);

  /// The same, combining row_of_a(y) with the rows of `b`.
  template <typename RowSource>
  static ClipRegion Build(AppContext& ctx, TransientHeap& heap, ClipOperation operation,
                          const IntRect& bounds, RowSource row_of_a, const ClipRegion& b);

  IntRect bounds_{};
  ClipSpan columns_{};
  const ClipSpan* spans_ = nullptr;
  const uint32_t* row_starts_ = nullptr;  ///< Into `spans_`, for each row and one more.
  bool has_coverage_ = false;
};

}  // namespace qv::im
