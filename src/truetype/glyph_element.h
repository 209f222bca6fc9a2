// A zone of points, a glyph, a component or the twilight zone, as hinting programs move them.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/transient_heap.h"
#include "truetype/arithmetic.h"

namespace qv::truetype {

/// The points that follow a glyph's own. Programs use the first four to read and move its metrics.
enum Phantom : uint8_t {
  kHorizontalOrigin,
  kHorizontalAdvance,
  kVerticalOrigin,
  kVerticalAdvance,
  kLeftBearingStart,
  kLeftEdge,
  kTopBearingStart,
  kTopEdge,
  kPhantomCount,
};

/// The bits of a point's flags.
enum PointFlag : uint8_t {
  kOnCurve = 1,
  kTouchedX = 2,
  kTouchedY = 4,
};

/// A zone of points: a glyph, one of its components, or the twilight zone. It is a view of arrays in an
/// arena.
struct TTGlyphElement {
  /// An element without contours over new, zeroed arrays.
  static TTGlyphElement Allocate(TransientHeap& arena, size_t points, size_t contours);

  /// How many points the contours have. The phantom points come next.
  size_t PointCount() const { return contour_count == 0 ? 0 : contour_ends[contour_count - 1] + size_t{1}; }

  size_t ContourStart(size_t contour) const {
    return contour == 0 ? 0 : contour_ends[contour - 1] + size_t{1};
  }

  /// An element without contours over the entries after this one's points, so that a component is built where
  /// it will stay.
  TTGlyphElement Remainder() const;

  /// Takes over the contours of a component that was built in Remainder().
  void AppendContours(const TTGlyphElement& component);

  /// Sets every entry to 0.
  void ClearZone();

  std::span<TTPoint> current;   ///< In 26.6, as hinted so far.
  std::span<TTPoint> unhinted;  ///< In 26.6, before hinting.
  std::span<TTPoint> unscaled;  ///< In font units.
  std::span<uint8_t> flags;
  std::span<uint16_t> contour_ends;  ///< The last point of each contour, strictly increasing.
  size_t contour_count = 0;
};

}  // namespace qv::truetype
