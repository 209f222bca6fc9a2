#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/geometry.h"
#include "runtime/wide_fixed.h"

// Layout space: the pixels of all pages side by side, with y growing downwards. Its arithmetic saturates.

namespace qv::pdf::viewer {

struct BigPoint {
  static constexpr BigPoint From(IntPoint p) { return {p.x, p.y}; }

  friend constexpr BigPoint operator+(BigPoint a, BigPoint b) {
    return {Int64AddSat(a.x, b.x), Int64AddSat(a.y, b.y)};
  }
  friend constexpr BigPoint operator-(BigPoint a) {
    return {-std::max(a.x, -INT64_MAX), -std::max(a.y, -INT64_MAX)};
  }
  friend constexpr BigPoint operator-(BigPoint a, BigPoint b) { return a + -b; }
  constexpr bool operator==(const BigPoint&) const = default;

  int64_t x = 0;
  int64_t y = 0;
};

/// A rectangle whose x1 and y1 are exclusive.
struct BigRect {
  static constexpr BigRect FromCorners(BigPoint a, BigPoint b) { return {a.x, a.y, b.x, b.y}; }
  /// The pixels that the rectangle touches.
  static constexpr BigRect Outward(const FixedRect& r) {
    return {r.x0.Floor(), r.y0.Floor(), r.x1.Ceil(), r.y1.Ceil()};
  }
  static constexpr BigRect Nearest(const FixedRect& r) {
    return {r.x0.Round(), r.y0.Round(), r.x1.Round(), r.y1.Round()};
  }
  static constexpr BigRect Outward(const Rect<WideFixed>& r) {
    return {r.x0.Floor(), r.y0.Floor(), r.x1.Ceil(), r.y1.Ceil()};
  }
  static constexpr BigRect Nearest(const Rect<WideFixed>& r) {
    return {r.x0.Round(), r.y0.Round(), r.x1.Round(), r.y1.Round()};
  }

  constexpr BigPoint Origin() const { return {x0, y0}; }
  constexpr BigPoint FarCorner() const { return {x1, y1}; }
  constexpr BigPoint Size() const { return FarCorner() - Origin(); }
  constexpr int64_t Width() const { return Size().x; }
  constexpr int64_t Height() const { return Size().y; }

  /// Where something of that size begins when it shares this rectangle's centre.
  constexpr BigPoint OriginToCenter(BigPoint size) const {
    const BigPoint twice = Origin() + FarCorner() - size;
    return {twice.x / 2, twice.y / 2};
  }
  constexpr BigPoint Center() const { return OriginToCenter({}); }

  constexpr bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
  constexpr bool Meets(const BigRect& r) const { return !Intersect(r).IsEmpty(); }
  constexpr bool Contains(const BigRect& r) const {
    return r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1;
  }

  /// Disjoint rectangles give an empty one, never an inverted one.
  constexpr BigRect Intersect(const BigRect& r) const {
    const int64_t left = std::max(x0, r.x0);
    const int64_t top = std::max(y0, r.y0);
    return {left, top, std::max(left, std::min(x1, r.x1)), std::max(top, std::min(y1, r.y1))};
  }

  /// With its corners in order.
  constexpr BigRect Normalize() const {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  }

  constexpr BigRect Offset(BigPoint by) const { return FromCorners(Origin() + by, FarCorner() + by); }

  /// Negative amounts grow the rectangle.
  constexpr BigRect Inset(int64_t dx, int64_t dy) const {
    return FromCorners(Origin() + BigPoint{dx, dy}, FarCorner() - BigPoint{dx, dy});
  }

  /// In the pixels of something, such as a surface or a page, whose corner lies at `origin`.
  constexpr IntRect RelativeTo(BigPoint origin) const {
    const BigRect r = Offset(-origin);
    return {Saturate32(r.x0), Saturate32(r.y0), Saturate32(r.x1), Saturate32(r.y1)};
  }

  constexpr bool operator==(const BigRect&) const = default;

  int64_t x0 = 0;
  int64_t y0 = 0;
  int64_t x1 = 0;
  int64_t y1 = 0;
};

}  // namespace qv::pdf::viewer
