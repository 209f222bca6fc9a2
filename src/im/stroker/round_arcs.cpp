/*
 * Builds right-turning arcs from cubics whose handles come from a table indexed by the cosine of
 * the angle, so no trigonometry runs per arc. Wider turns are bisected until each part spans a
 * quarter circle at most, which is all the table covers.
 */
#include "im/stroker/round_arcs.h"

#include <algorithm>
#include <array>

namespace qv::im::stroker::stroker_detail {
namespace {

constexpr int kCosineSteps = 128;

/// For an arc whose angle has the cosine i/128, how far the control points stand from its ends, in radii.
const std::array<Fixed16_16, kCosineSteps + 1> ArcTable = [] {
  std::array<Fixed16_16, kCosineSteps + 1> table;
  for (int i = 0; i <= kCosineSteps; ++i) {
    table[i] =
        Fixed16_16::FromDouble(4.0 / 3 * std::tan(std::acos(static_cast<double>(i) / kCosineSteps) / 4));
  }
  return table;
}();

void ShortArc(StrokeOutput& out, Vector2 center, Vector2 from, Vector2 to) {
  // Rounding can push the cosine of a quarter or an empty arc just past 0 or 1, and the clamp
  // keeps the index within 0 to 128. A quarter circle reads entry 0, about 0.552 radii.
  const double cosine = std::clamp(DotProduct(from, to) / DotProduct(from, from), 0.0, 1.0);
  const double handle = ArcTable[static_cast<size_t>(cosine * kCosineSteps + 0.5)].ToDouble();
  out.CurveTo(center + from + handle * from.TurnedRight(), center + to + handle * to.TurnedLeft(),
              center + to);
}

/// Halfway round from one radius to another, different one.
Vector2 Bisector(Vector2 from, Vector2 to) { return WithLength((to - from).TurnedLeft(), from.Length()); }

void TwoArcs(StrokeOutput& out, Vector2 center, Vector2 from, Vector2 to) {
  const Vector2 middle = Bisector(from, to);
  ShortArc(out, center, from, middle);
  ShortArc(out, center, middle, to);
}

}  // namespace

void RoundArcs(StrokeOutput& out, Vector2 center, Vector2 from, Vector2 to) {
  // Negative for a right turn below half a circle. Exactly half gives zero and takes four arcs of
  // 45 degrees.
  const bool under_half = CrossProduct(from, to) < 0;
  if (under_half && DotProduct(from, to) > 0) return ShortArc(out, center, from, to);
  if (under_half) return TwoArcs(out, center, from, to);
  const Vector2 middle = Bisector(from, to);
  TwoArcs(out, center, from, middle);
  TwoArcs(out, center, middle, to);
}

void HalfCircleArcs(StrokeOutput& out, Vector2 center, Vector2 radius) {
  // Turning the radius gives the midpoint exactly, without a bisector.
  ShortArc(out, center, radius, radius.TurnedRight());
  ShortArc(out, center, radius.TurnedRight(), -radius);
}

}  // namespace qv::im::stroker::stroker_detail
