// Where the packed points of a path lie in user space.
#pragma once

#include "runtime/packed_point.h"
#include "runtime/wide_matrix.h"

namespace qv {

/// Packed points are 16.16, and user space is wider. A path whose points do not all fit 16.16 keeps them
/// relative to an origin with whole coordinates, and scaled down by a power of two when the path itself is
/// that large: a point p of user space is packed as (p - origin) >> shift. The whole coordinates make the
/// frame exact, so that a path drawn far away and brought back by a `cm` lands on the same pixels as the
/// same path drawn near.
struct PathFrame {
  /// How far from its origin a framed path reaches, in packed units: half the 16.16 range, so that it can
  /// be rebased on any point of its box and still fit.
  static constexpr int64_t kReach = int64_t{1} << 30;

  constexpr bool IsIdentity() const { return shift == 0 && origin == WidePoint{}; }

  /// From packed units to what `m` maps user space to.
  constexpr WideMatrix Apply(const WideMatrix& m) const { return FramedMatrix(origin, shift, m); }

  /// From user space to what `m` maps packed units to: the other way of `Apply`. It is exact where the
  /// origin lies on whole multiples of the frame's scale, but for the bits that the scale takes from `m`.
  constexpr WideMatrix Unapply(const WideMatrix& m) const {
    const auto shrink = [this](WideFixed v) { return WideFixed::FromRaw(v.raw >> shift); };
    return {shrink(m.a),
            shrink(m.b),
            shrink(m.c),
            shrink(m.d),
            m.e - shrink(origin.x * m.a + origin.y * m.c),
            m.f - shrink(origin.x * m.b + origin.y * m.d)};
  }

  /// A packed point in user space.
  constexpr WidePoint ToUser(FixedPoint p) const {
    return {WideFixed::FromRaw(int64_t{p.x.raw} << shift) + origin.x,
            WideFixed::FromRaw(int64_t{p.y.raw} << shift) + origin.y};
  }

  constexpr bool operator==(const PathFrame&) const = default;

  WidePoint origin;
  uint8_t shift = 0;
};

}  // namespace qv
