#include "im/scan_path.h"

#include "im/cubic.h"
#include "im/path_walk.h"
#include "runtime/search.h"

namespace qv::im {

class ScanPath::Builder {
 public:
  Builder(ScanPath& path, const Matrix& matrix, const IntRect& clip, WorkCounter& work)
      : path_(path), points_(path.points_), matrix_(matrix), clip_(IntRectToFixed(clip)), work_(work) {}

  void MoveTo(FixedPoint p) {
    Close();
    start_ = current_ = ToDevice(p);
  }

  void LineTo(FixedPoint p) { AddLineEdge(ToDevice(p)); }

  void CurveTo(FixedPoint c1, FixedPoint c2, FixedPoint p) {
    const FixedCubic curve = {current_, ToDevice(c1), ToDevice(c2), ToDevice(p)};
    if (IsStraight(curve)) return AddLineEdge(curve[3]);
    SplitCubicMonotonic(curve, [this](const FixedCubic& piece) { AddCubic(piece); });
  }

  void Close() {
    if (points_.size() == first_) return;
    AddLineEdge(start_);
    const Contour contour = {first_, static_cast<uint32_t>(points_.size() - 1)};
    const bool visible = box_.y0 < box_.y1 && box_.y0 < clip_.y1 && box_.y1 > clip_.y0;
    if (visible && box_.x0 < box_.x1) {
      AddPeaks(contour);
      path_.box_ = RectUnion(path_.box_, box_);
      first_ = contour.last + 1;
    } else {
      points_.Truncate(first_);
    }
  }

 private:
  /// As it will read once packed, so that equal points compare equal.
  FixedPoint ToDevice(FixedPoint p) const { return Packed(TransformPoint(p, matrix_)); }
  static FixedPoint Packed(FixedPoint p) { return PackedPoint(PathCode::MoveTo, p).Position(); }

  void AddLineEdge(FixedPoint to) {
    work_.AddWork(WorkCounter::kPathElement);
    if (to == current_) return;
    OpenContour();
    AddVertex(PathCode::LineTo, to);
  }

  void AddCubic(const FixedCubic& piece) {
    const FixedPoint to = Packed(piece[3]);
    if (to.x == current_.x || to.y == current_.y) return AddLineEdge(to);
    work_.AddWork(WorkCounter::kPathElement);
    OpenContour();
    points_.PushBack({PathCode::Curve, piece[1]});
    points_.PushBack({PathCode::Curve, piece[2]});
    AddVertex(PathCode::Curve, to);
  }

  void OpenContour() {
    if (points_.size() != first_) return;
    points_.PushBack({PathCode::MoveTo, current_});
    box_ = {current_.x, current_.y, current_.x, current_.y};
  }

  void AddVertex(PathCode code, FixedPoint p) {
    points_.PushBack({code, p});
    box_ = {std::min(box_.x0, p.x), std::min(box_.y0, p.y), std::max(box_.x1, p.x), std::max(box_.y1, p.y)};
    current_ = p;
  }

  /// A peak is where an edge that goes down follows one that went up, whatever level edges lie between them.
  void AddPeaks(Contour contour) {
    const auto y_at = [this](uint32_t vertex) { return points_[vertex].Position().y; };
    uint32_t before_seam = contour.last;
    while (y_at(before_seam) == y_at(contour.last))
      before_seam -= points_[before_seam].Code() == PathCode::Curve ? 3 : 1;
    bool rising = y_at(before_seam) > y_at(contour.last);

    for (uint32_t vertex = contour.first, next; vertex != contour.last; vertex = next) {
      next = vertex + (points_[vertex + 1].Code() == PathCode::Curve ? 3 : 1);
      const Fixed16_16 y = y_at(vertex);
      if (y_at(next) == y) continue;
      const bool was_rising = std::exchange(rising, y_at(next) < y);
      if (was_rising && !rising && y < clip_.y1) path_.events_.PushBack({y, vertex, contour});
    }
  }

  ScanPath& path_;
  decltype(ScanPath::points_)& points_;
  const Matrix& matrix_;
  FixedRect clip_;
  WorkCounter& work_;

  uint32_t first_ = 0;  ///< Of the contour being built, which is open once it has points.
  FixedRect box_;
  FixedPoint start_;
  FixedPoint current_;
};

ScanPath::ScanPath(AppContext& ctx, PathRange path, const Matrix& matrix, const IntRect& clip,
                   WorkCounter& work)
    : points_(ctx), events_(ctx) {
  if (clip.IsEmpty()) return;
  points_.Reserve(path.size() + 1);
  Builder builder(*this, matrix, clip, work);
  WalkPath(path, builder);
  builder.Close();
  QuickSort(events_, [](const EdgeEvent& event) { return int64_t{event.y.raw} << 32 | event.vertex; });
}

}  // namespace qv::im
