// Points and rectangles, in 16.16 and in integers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "runtime/fixed.h"

namespace qv {

template <class T>
struct Point {
  constexpr bool operator==(const Point&) const = default;

  T x{};
  T y{};
};

using FixedPoint = Point<Fixed16_16>;
using IntPoint = Point<int32_t>;

/// These wrap, as the coordinates' own operators do.
constexpr FixedPoint operator+(FixedPoint a, FixedPoint b) { return {a.x + b.x, a.y + b.y}; }
constexpr FixedPoint operator-(FixedPoint a, FixedPoint b) { return {a.x - b.x, a.y - b.y}; }
constexpr FixedPoint operator-(FixedPoint a) { return {-a.x, -a.y}; }

/// A rectangle whose x1 and y1 are exclusive.
template <class T>
struct Rect {
  constexpr bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
  /// The extents saturate.
  constexpr T Width() const { return Extent(x0, x1); }
  constexpr T Height() const { return Extent(y0, y1); }

  constexpr bool Contains(Point<T> p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  constexpr bool Contains(const Rect& r) const {
    return r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1;
  }

  constexpr bool operator==(const Rect&) const = default;

  T x0{};
  T y0{};
  T x1{};
  T y1{};

 private:
  static constexpr int32_t Extent(int32_t low, int32_t high) { return IntSubSat(high, low); }
  static constexpr Fixed16_16 Extent(Fixed16_16 low, Fixed16_16 high) { return FixedSubSat(high, low); }
};

using FixedRect = Rect<Fixed16_16>;
using IntRect = Rect<int32_t>;

/// The bounds of what nothing limits.
inline constexpr IntRect kUnboundedRect = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

/// The smallest rectangle around both. An empty one contributes nothing, wherever it lies.
template <class T>
constexpr Rect<T> RectUnion(const Rect<T>& a, const Rect<T>& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// Disjoint rectangles give an empty one, never an inverted one.
template <class T>
constexpr Rect<T> IntersectRect(const Rect<T>& a, const Rect<T>& b) {
  const T x0 = std::max(a.x0, b.x0);
  const T y0 = std::max(a.y0, b.y0);
  return {x0, y0, std::max(x0, std::min(a.x1, b.x1)), std::max(y0, std::min(a.y1, b.y1))};
}

/// Moves every side inwards, saturating; negative amounts grow the rectangle.
constexpr IntRect RectInset(const IntRect& r, int32_t dx, int32_t dy) {
  return {IntAddSat(r.x0, dx), IntAddSat(r.y0, dy), IntSubSat(r.x1, dx), IntSubSat(r.y1, dy)};
}
constexpr FixedRect RectInset(const FixedRect& r, Fixed16_16 dx, Fixed16_16 dy) {
  return {FixedAddSat(r.x0, dx), FixedAddSat(r.y0, dy), FixedSubSat(r.x1, dx), FixedSubSat(r.y1, dy)};
}

/// Saturates at the very ends of the range, so that `kUnboundedRect` stays unbounded on the side it moves to.
constexpr IntRect OffsetRectSaturating(const IntRect& r, int32_t dx, int32_t dy) {
  const auto move = [](int64_t value, int32_t by) {
    return static_cast<int32_t>(std::clamp<int64_t>(value + by, INT32_MIN, INT32_MAX));
  };
  return {move(r.x0, dx), move(r.y0, dy), move(r.x1, dx), move(r.y1, dy)};
}

/// The pixels that the rectangle touches, as far as a 16.16 number can name them.
constexpr IntRect FixedRectToIntRect(const FixedRect& r) {
  constexpr int32_t kLast = Fixed16_16::Max().Floor();
  return {r.x0.Floor(), r.y0.Floor(), std::min(r.x1.Ceil(), kLast), std::min(r.y1.Ceil(), kLast)};
}

/// Saturates; any empty rectangle gives all zeros.
constexpr FixedRect IntRectToFixed(const IntRect& r) {
  if (r.IsEmpty()) return {};
  return {Fixed16_16::FromInt(r.x0), Fixed16_16::FromInt(r.y0), Fixed16_16::FromInt(r.x1),
          Fixed16_16::FromInt(r.y1)};
}

/// Whether `LineIntersect` looks along the whole lines or only between the given points.
enum class LineExtent { Infinite, Segment };

/// Where the line through p1 and p2 meets the one through p3 and p4; nothing when they do not meet in range.
std::optional<FixedPoint> LineIntersect(FixedPoint p1, FixedPoint p2, FixedPoint p3, FixedPoint p4,
                                        LineExtent extent);

}  // namespace qv
