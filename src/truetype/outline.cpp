#include "truetype/outline.h"

namespace qv::truetype {
namespace {

/// The point that is one part of `far` and `parts - 1` parts of `near`.
template <int kParts>
TTPoint Mix(TTPoint far, TTPoint near) {
  return {static_cast<F26Dot6>((far.x + TTMul64(near.x, kParts - 1)) / kParts),
          static_cast<F26Dot6>((far.y + TTMul64(near.y, kParts - 1)) / kParts)};
}

class ContourConverter {
 public:
  ContourConverter(std::span<const TTPoint> points, std::span<const uint8_t> flags, PathPoints& path)
      : points_(points), flags_(flags), path_(path) {}

  void Convert() {
    if (points_.size() > 2) AppendSegments();
    Append({}, PathCode::Close);
  }

 private:
  bool IsOnCurve(size_t point) const { return flags_[point] & kOnCurve; }

  void Append(TTPoint point, PathCode code) {
    constexpr int32_t kTo16Dot16 = 1 << 10;
    AppendPathPoint(path_, code,
                    {Fixed16_16::FromRaw(WrappingMul(point.x, kTo16Dot16)),
                     Fixed16_16::FromRaw(WrappingMul(point.y, kTo16Dot16))});
  }

  void AppendSegments() {
    const bool starts_at_second = !IsOnCurve(0) && IsOnCurve(1);
    if (starts_at_second) {
      Append(points_[1], PathCode::MoveTo);
    } else {
      Append(IsOnCurve(0) ? points_[0] : Mix<2>(points_[0], points_[1]), PathCode::MoveTo);
    }
    for (size_t point = starts_at_second ? 2 : 1; point < points_.size();) point += AppendSegment(point);
    AppendSegment(0);
    if (starts_at_second) AppendSegment(1);
  }

  /// Appends the line to a point or the curve around it, and tells how many points that has used up. Between
  /// two control points lies an implied point on the curve.
  size_t AppendSegment(size_t point) {
    const TTPoint here = points_[point];
    if (IsOnCurve(point)) {
      Append(here, PathCode::LineTo);
      return 1;
    }
    const size_t previous = point == 0 ? points_.size() - 1 : point - 1;
    const size_t next = point + 1 == points_.size() ? 0 : point + 1;
    Append(ControlPoint(here, previous), PathCode::Curve);
    Append(ControlPoint(here, next), PathCode::Curve);
    Append(IsOnCurve(next) ? points_[next] : Mix<2>(points_[next], here), PathCode::Curve);
    return IsOnCurve(next) ? 2 : 1;
  }

  /// A cubic's control points lie two thirds of the way from its ends to the quadratic's.
  TTPoint ControlPoint(TTPoint control, size_t neighbour) const {
    return IsOnCurve(neighbour) ? Mix<3>(points_[neighbour], control) : Mix<6>(points_[neighbour], control);
  }

  std::span<const TTPoint> points_;
  std::span<const uint8_t> flags_;
  PathPoints& path_;
};

}  // namespace

void ConvertOutline(const TTGlyphElement& element, PathPoints& path) {
  for (size_t contour = 0; contour < element.contour_count; ++contour) {
    const size_t start = element.ContourStart(contour);
    const size_t count = element.contour_ends[contour] + 1 - start;
    ContourConverter(element.current.subspan(start, count), element.flags.subspan(start, count), path)
        .Convert();
  }
}

}  // namespace qv::truetype
