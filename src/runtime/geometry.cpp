/*
 * Finds where two lines or segments meet, as the fraction t of the way from p1 to p2. The sides
 * that decide t are taken from a centred and shrunk copy of the points, since a ratio survives a
 * move and a common scale. The meeting point itself is mixed from the original coordinates.
 */
#include "runtime/geometry.h"

#include <array>
#include <cstdlib>

namespace qv {
namespace {

using Quad = std::array<FixedPoint, 4>;

/// The same figure about its own centre, small enough for its cross products to fit.
Quad CentreAndShrink(Quad points) {
  Point<int64_t> centre;
  for (FixedPoint p : points) centre = {centre.x + p.x.raw / 4, centre.y + p.y.raw / 4};
  int64_t largest = 0;
  for (FixedPoint p : points) {
    largest = std::max({largest, std::abs(p.x.raw - centre.x), std::abs(p.y.raw - centre.y)});
  }
  // Coordinates within about 64 of the centre differ by at most about 128, so a product in `Side`
  // stays near 16384, inside the 16.16 range. A largest distance of 1000 gives shift 4, hence
  // 62.5.
  int shift = 0;
  while (largest >> shift > (64_fx).raw) ++shift;
  for (FixedPoint& p : points) {
    p.x.raw = static_cast<int32_t>((p.x.raw - centre.x) >> shift);
    p.y.raw = static_cast<int32_t>((p.y.raw - centre.y) >> shift);
  }
  return points;
}

/// Twice the area of the triangle; its sign tells on which side of the line the point lies.
Fixed16_16 Side(FixedPoint from, FixedPoint to, FixedPoint point) {
  return FixedSubSat((to.x - from.x) * (point.y - from.y), (to.y - from.y) * (point.x - from.x));
}

// Zero matches neither sign, so a segment that just touches the other line is not rejected.
bool SameSign(Fixed16_16 a, Fixed16_16 b) { return (a < 0_fx && b < 0_fx) || (a > 0_fx && b > 0_fx); }

}  // namespace

std::optional<FixedPoint> LineIntersect(FixedPoint p1, FixedPoint p2, FixedPoint p3, FixedPoint p4,
                                        LineExtent extent) {
  const auto [q1, q2, q3, q4] = CentreAndShrink({p1, p2, p3, p4});
  const bool segments = extent == LineExtent::Segment;
  if (segments && SameSign(Side(q1, q2, q3), Side(q1, q2, q4))) return std::nullopt;

  const Fixed16_16 start_side = Side(q3, q4, q1);
  const Fixed16_16 end_side = Side(q3, q4, q2);
  if (segments && SameSign(start_side, end_side)) return std::nullopt;

  // Sides of 3 and -1 give a span of 4 and t = 0.75. Equal sides, as parallel lines have, give a
  // span of 0, so the test must precede the division.
  const Fixed16_16 span = FixedSubSat(start_side, end_side);
  if (FixedDivOverflows(start_side, span)) return std::nullopt;
  Fixed16_16 t = start_side / span;
  if (segments) t = std::clamp(t, 0_fx, 1_fx);

  bool overflowed = false;
  const auto mix = [&](Fixed16_16 from, Fixed16_16 to) {
    return FixedAddSat(FixedMulFlag(FixedSubSat(1_fx, t), from, overflowed), FixedMulFlag(t, to, overflowed));
  };
  const FixedPoint meeting = {mix(p1.x, p2.x), mix(p1.y, p2.y)};
  if (overflowed) return std::nullopt;
  return meeting;
}

}  // namespace qv
