/*
 * Turns a tree of glyph nodes into placed points, working depth first in one element. A simple
 * node copies its outline, scales it and runs its program; a composite builds each child in the
 * unused rest of its own element, places it, takes over its contours and then runs its own
 * program. The NodeSpace passed down the recursion decides in which units a node hands back its
 * current points: pixels if simple, otherwise 26.6 font units.
 */
#include "truetype/glyph_hinter.h"

#include <algorithm>
#include <array>
#include <optional>

namespace qv::truetype {
namespace {

/// The current coordinates of an element's points and phantoms.
std::span<TTPoint> AllPoints(TTGlyphElement& element) {
  return element.current.first(element.PointCount() + kPhantomCount);
}

// The phantoms lie just behind the outline, so the contours must already be in the element. With
// x_min 50, bearing 30 and advance 600, the origin lands at x 20 and the advance at 620.
void SetPhantomPoints(const TTGlyphNode& node, TTGlyphElement& element) {
  const int32_t left = node.x_min - node.horizontal.bearing;
  const int32_t top = node.y_max + node.vertical.bearing;
  const std::span<TTPoint> phantoms = element.unscaled.subspan(element.PointCount());
  phantoms[kHorizontalOrigin] = phantoms[kLeftBearingStart] = {left, 0};
  phantoms[kHorizontalAdvance] = {left + node.horizontal.advance, 0};
  phantoms[kLeftEdge] = {node.x_min, 0};
  phantoms[kVerticalOrigin] = phantoms[kTopBearingStart] = {0, top};
  phantoms[kVerticalAdvance] = {0, top - node.vertical.advance};
  phantoms[kTopEdge] = {0, node.y_max};
  std::ranges::fill(element.flags.subspan(element.PointCount(), kPhantomCount), 0);
}

/// Sets the unhinted coordinates from the font units, from entry `first` to the last phantom.
void ScaleGlyphPoints(const TTScaler scaler, TTGlyphElement& element, size_t first) {
  const size_t end = element.PointCount() + kPhantomCount;
  for (size_t i = first; i < end; ++i) element.unhinted[i] = scaler.Scale(element.unscaled[i]);
}

/// Moves points sideways by what brings an origin to the nearest pixel.
void AlignToPixelOrigin(std::span<TTPoint> points, TTPoint origin) {
  const TTPoint shift = {WrappingSub(RoundToPixel(origin.x), origin.x), 0};
  if (shift.x == 0) return;
  for (TTPoint& point : points) point = point + shift;
}

// The identity passes as well. A mirrored component keeps its size, so it can be hinted with the
// instance's own scaler.
bool OnlyMirrors(const Matrix& matrix) {
  return matrix.b == 0_fx && matrix.c == 0_fx && Abs(matrix.a) == 1_fx && Abs(matrix.d) == 1_fx;
}

}  // namespace

TTError TTGlyphHinter::BuildNode(const TTGlyphNode& node, const NodeSpace& space, TTGlyphElement& element) {
  return node.first_component ? BuildCompositeGlyph(node, space, element)
                              : HintSimpleGlyph(node, space, element);
}

TTError TTGlyphHinter::HintSimpleGlyph(const TTGlyphNode& node, const NodeSpace& space,
                                       TTGlyphElement& element) {
  std::ranges::copy(node.points, element.unscaled.begin());
  std::ranges::copy(node.flags, element.flags.begin());
  std::ranges::copy(node.contour_ends, element.contour_ends.begin());
  element.contour_count = node.contour_ends.size();
  SetPhantomPoints(node, element);
  if (!hinted_) {
    ScaleWithoutHinting(space, element, 0);
    return TTError::None;
  }

  ScaleGlyphPoints(MakeNodeScalers(space), element, 0);
  const std::span<TTPoint> unhinted = element.unhinted.first(node.points.size() + kPhantomCount);
  // The outline moves along with its phantoms, which keeps the bearings. The copy into the current
  // coordinates comes afterwards, so that the program finds both sets of outline points equal.
  AlignToPixelOrigin(unhinted, unhinted[node.points.size() + kHorizontalOrigin]);
  std::ranges::copy(unhinted, element.current.begin());
  return RunInstructions(node, space, element,
                         space.simple ? TTReferences::FontUnits : TTReferences::Unhinted);
}

TTError TTGlyphHinter::BuildCompositeGlyph(const TTGlyphNode& node, const NodeSpace& space,
                                           TTGlyphElement& element) {
  // Held outside the element because the next component and the composite's own phantoms overwrite
  // the entries they come from. If several components offer their metrics, the last one wins.
  std::optional<std::array<TTPoint, 2>> borrowed_metrics;
  for (const TTGlyphNode* child = node.first_component; child; child = child->next_component) {
    const TTPlacement& placement = child->placement;
    // Once a matrix does more than mirror, no node below it is simple. A component scaled by 0.5
    // under an 80 pixel root is thus hinted at 40 pixels.
    const NodeSpace child_space = {MatrixConcat(placement.matrix, space.matrix),
                                   space.simple && OnlyMirrors(placement.matrix)};
    TTGlyphElement component = element.Remainder();
    TTError error = BuildNode(*child, child_space, component);
    if (!Failed(error)) error = PlaceComponent(placement, child_space.simple, component, space, element);
    if (Failed(error)) return error;

    if (placement.use_my_metrics) {
      // Appending the component has moved PointCount() to the end of its points, so its phantoms
      // are found here. The placement's matrix has been applied to them, but not its offset.
      const std::span<const TTPoint> phantoms = element.current.subspan(element.PointCount());
      borrowed_metrics = {phantoms[kHorizontalOrigin], phantoms[kHorizontalAdvance]};
    }
  }

  const TTError error = HintCompositeGlyph(node, space, element);
  // Done last, so the composite's program works with the composite's own phantoms and the borrowed
  // pair then replaces the outcome.
  if (borrowed_metrics) std::ranges::copy(*borrowed_metrics, &element.current[element.PointCount()]);
  return error;
}

TTError TTGlyphHinter::HintCompositeGlyph(const TTGlyphNode& node, const NodeSpace& space,
                                          TTGlyphElement& element) {
  const size_t count = element.PointCount();
  SetPhantomPoints(node, element);
  if (!hinted_) {
    ScaleWithoutHinting(space, element, count);
    return TTError::None;
  }

  // To the composite's own program, the placed components are the unhinted design.
  const TTScaler scaler = MakeNodeScalers(space);
  const std::span<TTPoint> points = element.current.first(count);
  // The components were placed in 26.6 font units here, while the program needs pixels at this
  // node's size; RunInstructions converts them back.
  if (!space.simple) {
    for (TTPoint& point : points) point = scaler.Scale26Dot6(point);
  }
  std::ranges::copy(points, element.unhinted.begin());

  ScaleGlyphPoints(scaler, element, count);
  const std::span<TTPoint> phantoms = element.unhinted.subspan(count, kPhantomCount);
  AlignToPixelOrigin(phantoms.first(kHorizontalAdvance + 1), phantoms[kHorizontalOrigin]);
  std::ranges::copy(phantoms, &element.current[count]);
  return RunInstructions(node, space, element, TTReferences::Unhinted);
}

TTError TTGlyphHinter::PlaceComponent(const TTPlacement& placement, bool is_simple, TTGlyphElement& component,
                                      const NodeSpace& parent_space, TTGlyphElement& parent) const {
  // The phantoms are transformed too, as the parent may borrow them. This must precede the
  // conversion to pixels: that may scale the axes differently, and a rotation after it would
  // distort the shape.
  if (placement.matrix != Matrix{}) TransformPoints(AllPoints(component), placement.matrix, {1_fx, 1_fx});
  if (parent_space.simple && !is_simple) {
    for (TTPoint& point : AllPoints(component)) point = instance_.size.scaler.Scale26Dot6(point);
  }

  TTPoint offset;
  if (placement.arguments_are_offset) {
    offset = ComputeComponentOffset(placement, parent_space);
  } else {
    // The parent's number can only refer to components placed earlier. A parent point at (640, 0)
    // and an own point at (64, 32) give an offset of (576, -32).
    const size_t parent_point = placement.arguments.x;
    const size_t own_point = placement.arguments.y;
    if (parent_point >= parent.PointCount() || own_point >= component.PointCount())
      return TTError::BadGlyphData;
    offset = parent.current[parent_point] - component.current[own_point];
  }
  for (TTPoint& point : component.current.first(component.PointCount())) point = point + offset;
  parent.AppendContours(component);
  return TTError::None;
}

// Works in pixels at the parent's size, where rounding has a meaning, and goes back to font units
// if the parent's points are in them. With rounding on, a scaled offset of 100 becomes 128, two
// pixels.
TTPoint TTGlyphHinter::ComputeComponentOffset(const TTPlacement& placement,
                                              const NodeSpace& parent_space) const {
  const TTScaler scaler = MakeNodeScalers(parent_space);
  TTPoint offset = scaler.Scale(placement.arguments);
  if (placement.scale_offset) {
    const FixedPoint scales = AxisScales(placement.matrix);
    offset = {MultiplyBy(offset.x, scales.x), MultiplyBy(offset.y, scales.y)};
  }
  if (placement.round_offset) offset = {RoundToPixel(offset.x), RoundToPixel(offset.y)};
  return parent_space.simple ? offset : scaler.Unscale(offset);
}

// In a space that is not simple, 100 font units become 6400 and the node's matrix is left out:
// PlaceComponent applies it level by level on the way up.
void TTGlyphHinter::ScaleWithoutHinting(const NodeSpace& space, TTGlyphElement& element, size_t first) const {
  const size_t end = element.PointCount() + kPhantomCount;
  for (size_t i = first; i < end; ++i) {
    const TTPoint point = element.unscaled[i];
    element.current[i] = space.simple ? instance_.size.scaler.Scale(point)
                                      : TTPoint{WrappingMul(point.x, kPixel), WrappingMul(point.y, kPixel)};
  }
}

TTError TTGlyphHinter::RunInstructions(const TTGlyphNode& node, const NodeSpace& space,
                                       TTGlyphElement& element, TTReferences references) {
  RoundPhantomAdvances(element);
  if (!node.instructions.empty()) {
    // Drops marks that the components' programs may have left on the points, so this program
    // starts with none.
    for (uint8_t& flags : element.flags.first(element.PointCount())) flags &= kOnCurve;
    const TTError error = TTRunGlyphProgram(instance_, node.instructions, element, references);
    if (Failed(error)) return error;
  }
  if (!space.simple) {
    const TTScaler scaler = MakeNodeScalers(space);
    for (TTPoint& point : AllPoints(element)) point = scaler.Unscale(point);
  }
  return TTError::None;
}

void TTGlyphHinter::RoundPhantomAdvances(TTGlyphElement& element) const {
  const auto whole_pixels = [&](Fixed16_16 scale, int32_t font_units) {
    // The 16.16 product becomes 26.6 by a rounding shift of 10. At a scale of 16 pixels and 1000
    // units per em, an advance of 600 gives 614, which rounds to 640, ten pixels.
    const int32_t advance = TTMulDiv(scale.raw, static_cast<int16_t>(font_units), units_per_em_);
    return RoundToPixel(WrappingAdd(advance, 1 << 9) >> 10);
  };
  const std::span<const TTPoint> design = element.unscaled.subspan(element.PointCount());
  const std::span<TTPoint> current = element.current.subspan(element.PointCount());
  const FixedPoint scales = instance_.size.scales;

  const F26Dot6 width = whole_pixels(scales.x, (design[kHorizontalAdvance] - design[kHorizontalOrigin]).x);
  const F26Dot6 height = whole_pixels(scales.y, (design[kVerticalAdvance] - design[kVerticalOrigin]).y);
  // The horizontal origin already lies on a pixel thanks to AlignToPixelOrigin; the vertical one
  // is rounded here before its advance is measured from it.
  current[kHorizontalAdvance].x = WrappingAdd(current[kHorizontalOrigin].x, width);
  current[kVerticalOrigin].y = RoundToPixel(current[kVerticalOrigin].y);
  current[kVerticalAdvance].y = WrappingAdd(current[kVerticalOrigin].y, height);
}

// The instance's scaler cannot be rebuilt from the matrix, as its scales may have been rounded to
// whole pixels.
TTScaler TTGlyphHinter::MakeNodeScalers(const NodeSpace& space) const {
  return space.simple ? instance_.size.scaler : TTScaler(AxisScales(space.matrix), units_per_em_);
}

}  // namespace qv::truetype
