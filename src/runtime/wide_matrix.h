// Affine maps of user space, which keep their value up to device space.
#pragma once

#include <algorithm>

#include "runtime/matrix.h"
#include "runtime/wide_fixed.h"

namespace qv {

/// A `Matrix` of `WideFixed` numbers. The map from a far part of user space to device pixels can have a
/// translation far beyond 16.16 while the points that it maps land on the page; it is narrowed only once
/// the points that it will map are known (see `Rebased`).
struct WideMatrix {
  static constexpr WideMatrix From(const Matrix& m) {
    return {WideFixed::From(m.a), WideFixed::From(m.b), WideFixed::From(m.c),
            WideFixed::From(m.d), WideFixed::From(m.e), WideFixed::From(m.f)};
  }
  static constexpr WideMatrix Translation(WidePoint p) { return {.e = p.x, .f = p.y}; }

  /// Saturates each number on its own.
  constexpr Matrix Narrow() const {
    return {a.Narrow(), b.Narrow(), c.Narrow(), d.Narrow(), e.Narrow(), f.Narrow()};
  }
  constexpr bool FitsFixed() const {
    return a.FitsFixed() && b.FitsFixed() && c.FitsFixed() && d.FitsFixed() && e.FitsFixed() && f.FitsFixed();
  }
  constexpr WideMatrix Linear() const { return {a, b, c, d}; }
  /// Whether the linear part fits 16.16 once scaled up by 2 to the `shift`.
  constexpr bool LinearPartFits(int shift) const {
    const auto fits = [shift](WideFixed v) {
      return (v.raw < 0 ? -v.raw : v.raw) <= int64_t{kSaturatedMax} >> shift;
    };
    return fits(a) && fits(b) && fits(c) && fits(d);
  }

  constexpr bool operator==(const WideMatrix&) const = default;

  WideFixed a = WideFixed::FromInt(1);
  WideFixed b;
  WideFixed c;
  WideFixed d = WideFixed::FromInt(1);
  WideFixed e;
  WideFixed f;
};

/// The translation by `offset` and then `m`: the same as their `WideMatrixConcat`, for less.
constexpr WideMatrix TranslatedMatrix(WidePoint offset, const WideMatrix& m) {
  return {m.a, m.b, m.c, m.d, offset.x * m.a + offset.y * m.c + m.e, offset.x * m.b + offset.y * m.d + m.f};
}

/// The map that applies `first` and then `second`; where everything fits, exactly what `MatrixConcat`
/// gives.
constexpr WideMatrix WideMatrixConcat(const WideMatrix& first, const WideMatrix& second) {
  // Most of the matrices that content concatenates only move, and products with one and zero are exact.
  if (first.Linear() == WideMatrix{}) return TranslatedMatrix({first.e, first.f}, second);
  return ComposeMatrices(first, second);
}

constexpr WidePoint WideTransformPoint(WidePoint p, const WideMatrix& m) {
  return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

/// The box around the rectangle's four corners after the map; where it fits, what `TransformRectBounds`
/// gives.
constexpr Rect<WideFixed> WideTransformRectBounds(const FixedRect& rect, const WideMatrix& m) {
  const WidePoint p = WideTransformPoint(Widen({rect.x0, rect.y0}), m);
  const WidePoint q = WideTransformPoint(Widen({rect.x0, rect.y1}), m);
  const WidePoint r = WideTransformPoint(Widen({rect.x1, rect.y0}), m);
  const WidePoint s = WideTransformPoint(Widen({rect.x1, rect.y1}), m);
  return {std::min({p.x, q.x, r.x, s.x}), std::min({p.y, q.y, r.y, s.y}), std::max({p.x, q.x, r.x, s.x}),
          std::max({p.y, q.y, r.y, s.y})};
}

/// The map of a `PathFrame`'s numbers to where `m` maps user space: the frame's scale, then its origin.
constexpr WideMatrix FramedMatrix(WidePoint origin, int shift, const WideMatrix& m) {
  const WideFixed scale = WideFixed::FromRaw(WideFixed::kOneRaw << shift);
  return WideMatrixConcat({.a = scale, .d = scale, .e = origin.x, .f = origin.y}, m);
}

}  // namespace qv
