#include "pdf/content/path_builder.h"

namespace qv::pdf::content {
namespace {

/// More than the numbers of content can ever need, and few enough that no packed point overflows user space.
constexpr uint8_t kMostShift = 32;

/// Whether an offset from a frame's origin packs in a frame of that shift.
bool Packs(WideFixed offset, uint8_t shift) {
  const int64_t packed = offset.raw >> shift;
  return packed > -PathFrame::kReach && packed < PathFrame::kReach;
}

}  // namespace

void PathBuilder::Rectangle(WidePoint corner, WidePoint extent) {
  const WidePoint opposite = corner + extent;
  MoveTo(corner);
  LineTo({opposite.x, corner.y});
  LineTo(opposite);
  LineTo({corner.x, opposite.y});
  Close();
}

void PathBuilder::AppendFramed(PathCode code, WidePoint p) {
  if (!Fits(p)) Reframe(p);
  AppendPathPoint(*points_, code, Pack(p));
}

bool PathBuilder::Fits(WidePoint p) const {
  if (frame_.IsIdentity()) return p.x.FitsFixed() && p.y.FitsFixed();
  return Packs(p.x - frame_.origin.x, frame_.shift) && Packs(p.y - frame_.origin.y, frame_.shift);
}

void PathBuilder::Reframe(WidePoint p) {
  const PathFrame old = frame_;
  // A path may begin with closes, which have no place.
  const bool has_points = low_.x <= high_.x;
  if (frame_.IsIdentity()) {
    // Around the points so far, so that a path of ordinary size far away needs no shift.
    const WidePoint first = has_points ? low_ : p;
    frame_.origin = {first.x.Whole(), first.y.Whole()};
  }
  const auto fits_all = [&] {
    return Fits(p) &&
           (!has_points || (Fits(low_) && Fits(high_) && Fits({low_.x, high_.y}) && Fits({high_.x, low_.y})));
  };
  while (!fits_all() && frame_.shift < kMostShift) ++frame_.shift;
  is_identity_ = frame_.IsIdentity();
  Repack(old);
}

void PathBuilder::Repack(const PathFrame& from) {
  for (size_t index = first_; index != first_ + size_; ++index) {
    PackedPoint& point = points_->At(index);
    if (point.Code() == PathCode::Close) continue;
    point = {point.Code(), Pack(from.ToUser(point.Position()))};
  }
}

FixedPoint PathBuilder::Pack(WidePoint p) const {
  const auto pack = [&](WideFixed value, WideFixed origin) {
    return Fixed16_16::FromRaw(Saturate32((value - origin).raw >> frame_.shift));
  };
  if (frame_.IsIdentity()) return Narrow(p);
  return {pack(p.x, frame_.origin.x), pack(p.y, frame_.origin.y)};
}

void PathBuilder::Rewind(const PathBuilder& live) {
  if (live.points_ == points_ && live.first_ == first_ && live.frame_ != frame_) Repack(live.frame_);
  is_identity_ = frame_.IsIdentity();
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
  const FixedPoint low = PackedPoint(PathCode::MoveTo, Pack(low_)).Position();
  const FixedPoint high = PackedPoint(PathCode::MoveTo, Pack(high_)).Position();
  return {low.x, low.y, high.x, high.y};
}

}  // namespace qv::pdf::content
