#include "pdf/content/path_builder.h"

namespace qv::pdf::content {

void PathBuilder::Rectangle(FixedPoint corner, FixedPoint extent) {
  const FixedPoint opposite = {FixedAddSat(corner.x, extent.x), FixedAddSat(corner.y, extent.y)};
  MoveTo(corner);
  LineTo({opposite.x, corner.y});
  LineTo(opposite);
  LineTo({corner.x, opposite.y});
  Close();
}

void PathBuilder::Rewind() {
  const size_t end = first_ + size_;
  if (points_->size() > end)
    points_->Truncate(points_->end() - static_cast<ptrdiff_t>(points_->size() - end));
}

void PathBuilder::Discard() {
  size_ = 0;
  Rewind();
  *this = PathBuilder(*points_);
}

FixedRect PathBuilder::Bounds() const {
  if (low_.x > high_.x) return {};
  const FixedPoint low = PackedPoint(PathCode::MoveTo, low_).Position();
  const FixedPoint high = PackedPoint(PathCode::MoveTo, high_).Position();
  return {low.x, low.y, high.x, high.y};
}

}  // namespace qv::pdf::content
