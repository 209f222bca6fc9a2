#pragma once

#include <array>
#include <cstdint>

#include "im/scan_path.h"
#include "im/vector2.h"

namespace qv::im {

/// One side of a contour on its way down from a peak to the next valley: the edge that it has got to, and
/// where that edge crosses a given height.
class ScanEdge {
 public:
  /// Which way the path itself runs along the edge. It is what the edge adds to the winding sum.
  enum Direction : int8_t { Up = -1, Down = 1 };

  /// Takes the first edge below a peak.
  void Start(const PackedPoint* points, const EdgeEvent& peak, Direction direction);

  /// Takes the next edge, passing over level ones. Returns false at a valley; `Id` then names the edge that
  /// comes down its other side, and the rest stays as it was.
  bool Continue();

  /// Where the edge is at a height between its ends, which is no less than the last one asked for. The answer
  /// does not depend on what was asked before.
  Fixed16_16 XAt(Fixed16_16 y) {
    if (y >= bottom_.y) return bottom_.x;
    const double below_top = static_cast<double>(y.raw) - top_.y.raw;
    if (below_top > step_end_.y) StepCurveEdge(below_top);
    const double beside_top = step_start_.x + (below_top - step_start_.y) * slope_;
    return Fixed16_16::FromRaw(static_cast<int32_t>(top_.x.raw + static_cast<int64_t>(beside_top)));
  }

  FixedPoint Top() const { return top_; }
  FixedPoint Bottom() const { return bottom_; }
  Direction Winding() const { return direction_; }
  /// The same from whichever end an edge is reached.
  uint32_t Id() const { return id_; }

 private:
  void StartCurve(uint32_t from);
  void StepCurveEdge(double below_top);
  Vector2 CurveAt(int32_t step) const;
  void SetStep(Vector2 start, Vector2 end);

  const PackedPoint* points_;
  Contour contour_;
  uint32_t vertex_;  ///< At the bottom of the edge.
  uint32_t id_;
  Direction direction_;
  FixedPoint top_;
  FixedPoint bottom_;

  // An edge is followed in straight steps, measured in raw units from its top. A line is a single step; a
  // curve is cut at equal parameters into steps no taller than a pixel.
  Vector2 step_start_;
  Vector2 step_end_;
  double slope_;
  int32_t step_;
  int32_t step_count_;
  std::array<Vector2, 3> coefficients_;  ///< Of t, t² and t³.
};

}  // namespace qv::im
