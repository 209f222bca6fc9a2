// A path as the scan converter reads it: contours closed and in device space, curves monotonic, peaks sorted.
#pragma once

#include <span>

#include "im/work_counter.h"
#include "runtime/matrix.h"
#include "runtime/packed_point.h"
#include "runtime/small_vector.h"

namespace qv::im {

/// The points [first, last] of one closed contour of a `ScanPath`; the last repeats the first.
struct Contour {
  uint32_t first;
  uint32_t last;
};

/// A peak of a contour, from which it runs downwards both ways: a pair of edges starts here.
struct EdgeEvent {
  Fixed16_16 y;
  uint32_t vertex;
  Contour contour;
};

/// A path as the scan converter reads it: in device space, every contour closed, every curve monotonic, and
/// the peaks sorted from the top. Edges have no records of their own, for a plotted curve can have a hundred
/// thousand: a `ScanEdge` finds each next one by walking along its contour.
class ScanPath {
 public:
  /// Leaves out the contours that lie wholly above or below the clip. Those beside it carry winding, and
  /// stay.
  ScanPath(AppContext& ctx, PathRange path, const Matrix& matrix, const IntRect& clip, WorkCounter& work);

  std::span<const PackedPoint> Points() const { return points_; }
  std::span<const EdgeEvent> Events() const { return events_; }

  /// The box around the contours that stayed.
  const FixedRect& Box() const { return box_; }

 private:
  class Builder;

  SmallVector<PackedPoint, 64> points_;
  SmallVector<EdgeEvent, 8> events_;
  FixedRect box_;
};

}  // namespace qv::im
