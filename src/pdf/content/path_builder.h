#pragma once

#include "runtime/packed_point.h"

namespace qv::pdf::content {

/// Turns the construction operators of one path into packed points at the end of a store.
///
/// A copy is a bookmark: `Rewind` on it takes the path back to where it stood when the copy was made.
class PathBuilder {
 public:
  explicit PathBuilder(PathPoints& points) : points_(&points), first_(points.size()) {}

  void MoveTo(FixedPoint p) {
    subpath_start_ = p;
    Append(PathCode::MoveTo, p);
  }
  void LineTo(FixedPoint p) { Append(PathCode::LineTo, p); }
  void CurveTo(FixedPoint control1, FixedPoint control2, FixedPoint end) {
    Append(PathCode::Curve, control1);
    Append(PathCode::Curve, control2);
    Append(PathCode::Curve, end);
  }
  void Close() {
    AppendPathPoint(*points_, PathCode::Close);
    ++size_;
    current_ = subpath_start_;
  }
  void Rectangle(FixedPoint corner, FixedPoint extent);

  /// Removes from the store whatever lies beyond this path.
  void Rewind();

  /// Removes the path itself too.
  void Discard();

  FixedPoint CurrentPoint() const { return current_; }

  /// The box around the points as they are packed; all zeros when there are none.
  FixedRect Bounds() const;

  bool IsIn(const PathPoints& points) const { return points_ == &points; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Append(PathCode code, FixedPoint p) {
    AppendPathPoint(*points_, code, p);
    ++size_;
    current_ = p;
    low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y)};
    high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y)};
  }

  PathPoints* points_;
  size_t first_;
  size_t size_ = 0;
  FixedPoint current_;
  FixedPoint subpath_start_;
  FixedPoint low_ = {Fixed16_16::Max(), Fixed16_16::Max()};
  FixedPoint high_ = {Fixed16_16::Min(), Fixed16_16::Min()};
};

}  // namespace qv::pdf::content
