/*
 * Fits paths to the 16.16 matrix of the rasteriser. When the matrix is too large for that, a whole
 * origin near the visible middle is subtracted from the points and added to the matrix's
 * translation, so the two changes cancel out on the device.
 */
#include "pdf/render/placed_path.h"

#include <algorithm>
#include <cmath>

#include "runtime/arithmetic.h"

namespace qv::pdf::render {
namespace {

/// The whole number nearest `wanted` from which every point between `low` and `high` lies within 16.16. A
/// path that spans nearly all of 16.16 leaves no such number: it is seen from within the unit or two between
/// the two bounds, and the points at its very ends saturate.
Fixed16_16 RebasedOrigin(double wanted, Fixed16_16 low, Fixed16_16 high) {
  constexpr int32_t kLargest = 32767;
  const auto first = static_cast<double>(high.Ceil() - kLargest);
  const auto last = static_cast<double>(low.Floor() + kLargest);
  // For points from -100 to 100 the origin may lie between -32667 and 32667, so a wanted 50000
  // becomes 32667 and the lowest point lands on -32767. For a very wide path `first` can exceed
  // `last`, and ordering them keeps the bounds valid for the clamp.
  const double nearest = std::clamp(std::round(wanted), std::min(first, last), std::max(first, last));
  return Fixed16_16::FromInt(static_cast<int32_t>(nearest));
}

Fixed16_16 SaturatingSub(Fixed16_16 a, Fixed16_16 b) {
  // The difference of two 32-bit values may need 33 bits, so it is taken in 64.
  return Fixed16_16::FromRaw(Saturate32(int64_t{a.raw} - b.raw));
}

}  // namespace

Point<double> PointAtMiddle(const WideMatrix& m, const IntRect& clip) {
  const double a = m.a.ToDouble(), b = m.b.ToDouble(), c = m.c.ToDouble(), d = m.d.ToDouble();
  const double x = (clip.x0 + clip.x1) / 2.0 - m.e.ToDouble(), y = (clip.y0 + clip.y1) / 2.0 - m.f.ToDouble();
  const double determinant = a * d - b * c;
  if (determinant == 0) return {};
  // Solves the linear part by its inverse, once the translation has been taken off the clip's
  // middle.
  return {(d * x - c * y) / determinant, (a * y - b * x) / determinant};
}

PlacedPath PlaceNear(AppContext& ctx, PathRange points, const WideMatrix& m, const IntRect& clip,
                     Optional<PathPoints>& room) {
  if (m.FitsFixed()) [[likely]]
    return {points, m.Narrow()};

  const Point<double> wanted = PointAtMiddle(m, clip);

  const FixedRect bounds = PackedPointBounds(points);
  // Bounds that are the wrong way round mean that there are no points to rebase.
  if (bounds.x0 > bounds.x1) return {points, m.Narrow()};
  const FixedPoint origin = {RebasedOrigin(wanted.x, bounds.x0, bounds.x1),
                             RebasedOrigin(wanted.y, bounds.y0, bounds.y1)};
  const WideMatrix rebased = TranslatedMatrix(Widen(origin), m);
  PathPoints& rebased_points = room.Set(ctx, points.size() + 1);
  // `room` is still empty here, which is how a path too far away comes back without points.
  if (!rebased.FitsFixed()) return {rebased_points.All(), rebased.Narrow()};
  for (const PackedPoint point : points) {
    if (point.Code() == PathCode::Close) {
      rebased_points.Push(point);
    } else {
      const FixedPoint at = point.Position();
      rebased_points.Push({point.Code(), {SaturatingSub(at.x, origin.x), SaturatingSub(at.y, origin.y)}});
    }
  }
  return {rebased_points.All(), rebased.Narrow()};
}

PlacedPath PlacePath(AppContext& ctx, const GState& state, PathRange points, const PathFrame& frame,
                     Optional<PathPoints>& room) {
  // The cheapest test comes first, as it needs no matrix to be built.
  if (frame.IsIdentity() && state.CtmFits()) [[likely]]
    return {points, state.Ctm(), frame.shift};
  const WideMatrix m = frame.IsIdentity() ? state.WideCtm() : state.PlaceFrame(frame);
  if (m.FitsFixed()) [[likely]]
    return {points, m.Narrow(), frame.shift};
  PlacedPath placed = PlaceNear(ctx, points, m, state.DeviceClipBox(), room);
  // `PlaceNear` knows nothing of the frame's scale and leaves the shift at 0. Rebasing only moves
  // the points, so the frame's shift still holds.
  placed.shift = frame.shift;
  return placed;
}

}  // namespace qv::pdf::render
