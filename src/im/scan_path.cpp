#include "im/scan_path.h"

#include <cmath>

#include "im/cubic.h"
#include "im/path_walk.h"
#include "runtime/search.h"

namespace qv::im {
namespace {

/// How far from the middle of the clip a point of the device is taken as it is, in raw 16.16: 16,384
/// pixels, far beyond any view. What lies beyond cannot show, and is clipped to this box before it is cut to
/// 16.16; the box itself stays this far within the ends of 16.16.
constexpr int64_t kFarthest = int64_t{1} << 30;
constexpr int64_t kLargest = (int64_t{1} << 31) - (int64_t{1} << 24);
constexpr int kMostCurveSplits = 16;

/// A point of the device before it is cut to 16.16, in raw units.
struct FarPoint {
  int64_t x;
  int64_t y;
};

FarPoint Between(FarPoint p, FarPoint q, double t) {
  return {p.x + std::llround(static_cast<double>(q.x - p.x) * t),
          p.y + std::llround(static_cast<double>(q.y - p.y) * t)};
}

/// Where points are taken as they are.
struct FarBox {
  explicit FarBox(const FixedRect& clip) {
    const int64_t x = (int64_t{clip.x0.raw} + clip.x1.raw) / 2, y = (int64_t{clip.y0.raw} + clip.y1.raw) / 2;
    x0 = std::max(x - kFarthest, -kLargest), x1 = std::min(x + kFarthest, kLargest);
    y0 = std::max(y - kFarthest, -kLargest), y1 = std::min(y + kFarthest, kLargest);
    inner_x0 = x0 + 1, inner_y0 = y0 + 1;
    inner_width = static_cast<uint64_t>(x1 - inner_x0), inner_height = static_cast<uint64_t>(y1 - inner_y0);
  }

  /// Within, not on a side: every point of a path passes here, so the measures are taken once.
  bool Holds(FarPoint p) const {
    return static_cast<uint64_t>(p.x - inner_x0) < inner_width &&
           static_cast<uint64_t>(p.y - inner_y0) < inner_height;
  }

  /// Where the retraction onto the box takes a point: inside the box the winding of every point stays.
  FixedPoint Clamped(FarPoint p) const {
    return {Fixed16_16::FromRaw(static_cast<int32_t>(std::clamp(p.x, x0, x1))),
            Fixed16_16::FromRaw(static_cast<int32_t>(std::clamp(p.y, y0, y1)))};
  }

  int64_t x0, y0, x1, y1;
  int64_t inner_x0, inner_y0;
  uint64_t inner_width, inner_height;
};

}  // namespace

class ScanPath::Builder {
 public:
  Builder(ScanPath& path, const Matrix& matrix, const IntRect& clip, WorkCounter& work)
      : path_(path),
        points_(path.points_),
        matrix_(matrix),
        upright_(matrix.b == 0_fx && matrix.c == 0_fx),
        clip_(IntRectToFixed(clip)),
        far_box_(clip_),
        work_(work) {}

  void MoveTo(FixedPoint p) {
    Close();
    start_far_ = current_far_ = ToFarDevice(p);
    start_is_near_ = current_is_near_ = far_box_.Holds(start_far_);
    start_ = current_ = Packed(far_box_.Clamped(start_far_));
  }

  void LineTo(FixedPoint p) {
    const FarPoint to = ToFarDevice(p);
    LineToFar(to, far_box_.Holds(to));
  }

  void CurveTo(FixedPoint c1, FixedPoint c2, FixedPoint p) {
    const FarPoint far1 = ToFarDevice(c1), far2 = ToFarDevice(c2), far3 = ToFarDevice(p);
    const FarBox& box = far_box_;
    if (current_is_near_ && box.Holds(far1) && box.Holds(far2) && box.Holds(far3)) [[likely]] {
      return AddNearCurve({current_, Packed(Near(far1)), Packed(Near(far2)), Packed(Near(far3))});
    }
    CurveToFar({Current(), far1, far2, far3}, kMostCurveSplits);
  }

  void Close() {
    if (points_.size() == first_) return;
    LineToFar(start_far_, start_is_near_);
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
  /// Without saturating: the products of 16.16 numbers, rounded down as `TransformPoint` rounds them.
  FarPoint ToFarDevice(FixedPoint p) const {
    constexpr int kShift = Fixed16_16::kFractionBits;
    const Matrix& m = matrix_;
    // Nearly every path is drawn upright, where the terms that mix x and y are zero.
    if (upright_) [[likely]] {
      return {(int64_t{m.a.raw} * p.x.raw >> kShift) + m.e.raw,
              (int64_t{m.d.raw} * p.y.raw >> kShift) + m.f.raw};
    }
    return {(int64_t{m.a.raw} * p.x.raw >> kShift) + (int64_t{m.c.raw} * p.y.raw >> kShift) + m.e.raw,
            (int64_t{m.b.raw} * p.x.raw >> kShift) + (int64_t{m.d.raw} * p.y.raw >> kShift) + m.f.raw};
  }
  static FixedPoint Near(FarPoint p) {
    return {Fixed16_16::FromRaw(static_cast<int32_t>(p.x)), Fixed16_16::FromRaw(static_cast<int32_t>(p.y))};
  }
  /// As it will read once packed, so that equal points compare equal.
  static FixedPoint Packed(FixedPoint p) { return PackedPoint(PathCode::MoveTo, p).Position(); }

  // A line that leaves the box is cut where it crosses the box's four lines, and each piece is clamped onto
  // the box: pieces outside run along its sides, and the piece inside keeps its slope.
  void LineToFar(FarPoint to, bool is_near) {
    if (current_is_near_ && is_near) [[likely]] {
      return AddLineEdge(Packed(Near(to)));
    }
    LineBeyond(Current(), to);
    current_far_ = to;
    current_is_near_ = is_near;
  }

  /// Where the current point lies; only one beyond the box keeps more than its packed coordinates.
  FarPoint Current() const {
    return current_is_near_ ? FarPoint{current_.x.raw, current_.y.raw} : current_far_;
  }

  [[gnu::noinline]] void LineBeyond(FarPoint from, FarPoint to) {
    const FarBox& box = far_box_;
    std::array<double, 5> cuts;
    size_t count = 0;
    const auto cut = [&](int64_t start, int64_t end, int64_t side) {
      if ((start < side) == (end < side) || start == side || end == side) return;
      const double t = static_cast<double>(side - start) / static_cast<double>(end - start);
      size_t at = count++;
      for (; at > 0 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    };
    cut(from.x, to.x, box.x0), cut(from.x, to.x, box.x1), cut(from.y, to.y, box.y0),
        cut(from.y, to.y, box.y1);
    cuts[count++] = 1;
    for (size_t i = 0; i < count; ++i) AddLineEdge(Packed(box.Clamped(Between(from, to, cuts[i]))));
  }

  void AddNearCurve(const FixedCubic& curve) {
    if (IsStraight(curve)) return AddLineEdge(curve[3]);
    SplitCubicMonotonic(curve, [this](const FixedCubic& piece) { AddCubic(piece); });
  }

  // A curve that reaches beyond the box is split until each piece lies within it, or wholly beyond one of
  // its sides, where its chord stands for it.
  [[gnu::noinline]] void CurveToFar(const std::array<FarPoint, 4>& curve, int splits) {
    const FarBox& box = far_box_;
    const auto beyond = [&](auto side) { return std::ranges::all_of(curve, side); };
    if (beyond([&](FarPoint p) { return box.Holds(p); })) {
      current_is_near_ = true;
      return AddNearCurve({current_, Packed(Near(curve[1])), Packed(Near(curve[2])), Packed(Near(curve[3]))});
    }
    if (splits == 0 || beyond([&](FarPoint p) { return p.x <= box.x0; }) ||
        beyond([&](FarPoint p) { return p.x >= box.x1; }) ||
        beyond([&](FarPoint p) { return p.y <= box.y0; }) ||
        beyond([&](FarPoint p) { return p.y >= box.y1; })) {
      return LineToFar(curve[3], box.Holds(curve[3]));
    }
    const FarPoint ab = Between(curve[0], curve[1], 0.5), bc = Between(curve[1], curve[2], 0.5),
                   cd = Between(curve[2], curve[3], 0.5);
    const FarPoint abc = Between(ab, bc, 0.5), bcd = Between(bc, cd, 0.5), middle = Between(abc, bcd, 0.5);
    CurveToFar({curve[0], ab, abc, middle}, splits - 1);
    CurveToFar({middle, bcd, cd, curve[3]}, splits - 1);
  }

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
  const bool upright_;
  FixedRect clip_;
  FarBox far_box_;
  WorkCounter& work_;

  uint32_t first_ = 0;  ///< Of the contour being built, which is open once it has points.
  FixedRect box_;
  FixedPoint start_;
  FixedPoint current_;
  FarPoint start_far_;  ///< Where `start_` and `current_` lie before they are clamped.
  FarPoint current_far_;
  bool start_is_near_ = true;  ///< Whether the far box holds them.
  bool current_is_near_ = true;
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
