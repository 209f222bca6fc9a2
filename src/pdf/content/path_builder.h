#pragma once

#include "runtime/path_frame.h"

namespace qv::pdf::content {

/// Turns the construction operators of one path into packed points at the end of a store.
///
/// Points of user space that fit 16.16 are packed as they are. Once one does not, the path takes a
/// `PathFrame` around its first point, and repacks what it has; a frame grows its shift as the path grows
/// beyond it. The same operators therefore always give the same frame.
///
/// A copy is a bookmark: `Rewind` on it takes the path back to where it stood when the copy was made.
class PathBuilder {
 public:
  explicit PathBuilder(PathPoints& points) : points_(&points), first_(points.size()) {}

  void MoveTo(WidePoint p) {
    subpath_start_ = p;
    Append(PathCode::MoveTo, p);
  }
  void LineTo(WidePoint p) { Append(PathCode::LineTo, p); }
  void CurveTo(WidePoint control1, WidePoint control2, WidePoint end) {
    // Where all three fit as they are, the bounds and the current point follow them once.
    if (is_identity_ && FitsAsIs(control1) && FitsAsIs(control2) && FitsAsIs(end)) [[likely]] {
      for (const WidePoint p : {control1, control2, end})
        AppendPathPoint(*points_, PathCode::Curve, Narrow(p));
      size_ += 3;
      current_ = end;
      for (const WidePoint p : {control1, control2, end}) Extend(p);
      return;
    }
    Append(PathCode::Curve, control1);
    Append(PathCode::Curve, control2);
    Append(PathCode::Curve, end);
  }
  void Close() {
    AppendPathPoint(*points_, PathCode::Close);
    ++size_;
    current_ = subpath_start_;
  }
  void Rectangle(WidePoint corner, WidePoint extent);

  /// Removes from the store whatever lies beyond this path, and packs its points again in its frame when
  /// `live`, the builder that went on from this bookmark, has reframed them.
  void Rewind(const PathBuilder& live);
  void Rewind() { Rewind(*this); }

  /// Removes the path itself too.
  void Discard();

  WidePoint CurrentPoint() const { return current_; }

  const PathFrame& Frame() const { return frame_; }

  /// The box around the points as they are packed, in the units of the frame; all zeros when there are none.
  FixedRect Bounds() const;

  bool IsIn(const PathPoints& points) const { return points_ == &points; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  static bool FitsAsIs(WidePoint p) { return p.x.FitsFixed() && p.y.FitsFixed(); }
  void Append(PathCode code, WidePoint p) {
    // The points of nearly every path fit 16.16 as they are.
    if (is_identity_ && FitsAsIs(p)) [[likely]] {
      AppendPathPoint(*points_, code, Narrow(p));
    } else {
      AppendFramed(code, p);
    }
    ++size_;
    current_ = p;
    Extend(p);
  }
  void Extend(WidePoint p) {
    low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y)};
    high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y)};
  }
  void AppendFramed(PathCode code, WidePoint p);
  /// Whether the point can be packed in the frame as it is.
  bool Fits(WidePoint p) const;
  /// Takes the frame that `p` fits, and repacks the points so far in it.
  void Reframe(WidePoint p);
  /// Packs the points so far in this frame, from `from`.
  void Repack(const PathFrame& from);
  FixedPoint Pack(WidePoint p) const;

  PathPoints* points_;
  size_t first_;
  size_t size_ = 0;
  PathFrame frame_;
  bool is_identity_ = true;  ///< Whether `frame_` is.
  WidePoint current_;
  WidePoint subpath_start_;
  WidePoint low_ = {WideFixed::FromRaw(INT64_MAX), WideFixed::FromRaw(INT64_MAX)};
  WidePoint high_ = {WideFixed::FromRaw(INT64_MIN), WideFixed::FromRaw(INT64_MIN)};
};

}  // namespace qv::pdf::content
