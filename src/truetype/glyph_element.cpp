/*
 * Lays out point zones as views of shared arrays, so that a component is built directly behind the
 * contours already there and then joined by renumbering, without copying points.
 */
#include "truetype/glyph_element.h"

#include <algorithm>

namespace qv::truetype {

TTGlyphElement TTGlyphElement::Allocate(TransientHeap& arena, size_t points, size_t contours) {
  // One array holds all three sets of coordinates: for 10 points, entries 0 to 9, 10 to 19 and 20
  // to 29.
  const std::span<TTPoint> coordinates = arena.NewArray<TTPoint>(3 * points, {});
  return {.current = coordinates.first(points),
          .unhinted = coordinates.subspan(points, points),
          .unscaled = coordinates.last(points),
          .flags = arena.NewArray<uint8_t>(points, {}),
          .contour_ends = arena.NewArray<uint16_t>(contours, {})};
}

TTGlyphElement TTGlyphElement::Remainder() const {
  const size_t used = PointCount();
  return {.current = current.subspan(used),
          .unhinted = unhinted.subspan(used),
          .unscaled = unscaled.subspan(used),
          .flags = flags.subspan(used),
          .contour_ends = contour_ends.subspan(contour_count)};
}

void TTGlyphElement::AppendContours(const TTGlyphElement& component) {
  // Must be taken before `contour_count` grows. After 4 points, component ends of 2 and 5 become 6
  // and 9.
  const size_t first_point = PointCount();
  for (uint16_t& end : contour_ends.subspan(contour_count, component.contour_count)) end += first_point;
  contour_count += component.contour_count;
}

// The arrays are zeroed over their whole length, but `contour_count` stays as it is.
void TTGlyphElement::ClearZone() {
  for (std::span<TTPoint> points : {current, unhinted, unscaled}) std::ranges::fill(points, TTPoint{});
  std::ranges::fill(flags, 0);
  std::ranges::fill(contour_ends, 0);
}

}  // namespace qv::truetype
