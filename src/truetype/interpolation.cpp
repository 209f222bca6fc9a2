// IUP: the points that a program has not touched follow their touched neighbours.

#include <utility>

#include "truetype/instructions.h"

namespace qv::truetype::instructions {
namespace {

/// One contour of a zone, seen along one axis.
template <int32_t TTPoint::*kAxis, PointFlag kTouched>
class ContourInterpolator {
 public:
  ContourInterpolator(TTZone& zone, TTReferences references, size_t contour)
      : current_(zone.current),
        unhinted_(zone.unhinted),
        design_(references == TTReferences::Unhinted ? zone.unhinted : zone.unscaled),
        flags_(zone.flags),
        first_(zone.ContourStart(contour)),
        last_(zone.contour_ends[contour]) {}

  // Visits the touched points in a circle and hands each gap between neighbours to InterpolateRun.
  // A contour with no touched point, or with no points at all, is left as it is.
  void Interpolate() {
    size_t start = first_;
    while (start <= last_ && !(flags_[start] & kTouched)) ++start;
    if (start > last_) return;

    size_t before = start;
    do {
      size_t after = Next(before);
      while (!(flags_[after] & kTouched)) after = Next(after);
      // With points 4 to 7 and only 5 touched, `after` passes 6, 7 and 4 and stops at 5 again, so
      // one run moves the other three. Adjacent touched points have nothing between them.
      if (after != Next(before)) InterpolateRun(before, after);
      before = after;
    } while (before != start);
  }

 private:
  size_t Next(size_t point) const { return point == last_ ? first_ : point + 1; }

  F26Dot6 Movement(size_t point) const { return (current_[point] - unhinted_[point]).*kAxis; }

  void ShiftBy(size_t point, F26Dot6 movement) {
    current_[point].*kAxis = WrappingAdd(current_[point].*kAxis, movement);
  }

  /// Moves the points between two touched ones, which are the same point when the contour has only one.
  void InterpolateRun(size_t before, size_t after) {
    size_t low = before;
    size_t high = after;
    // The cases below need the ends in the order of their coordinates, which the direction round
    // the contour does not give.
    if (design_[low].*kAxis > design_[high].*kAxis) std::swap(low, high);
    const int32_t design_range = (design_[high] - design_[low]).*kAxis;
    const F26Dot6 range = (current_[high] - current_[low]).*kAxis;
    const F26Dot6 low_movement = Movement(low);
    const F26Dot6 high_movement = Movement(high);

    for (size_t point = Next(before); point != after; point = Next(point)) {
      const F26Dot6 position = unhinted_[point].*kAxis;
      // A range of 0, as when both ends are one point, shifts the whole run alike and keeps Share
      // from dividing by 0.
      if (design_range == 0 || position >= unhinted_[high].*kAxis) {
        ShiftBy(point, high_movement);
      } else if (position <= unhinted_[low].*kAxis) {
        ShiftBy(point, low_movement);
      } else {
        // A point at design 150 between 100 and 300, whose ends are now at 64 and 192, gets
        // Share(50, 128, 200) = 32 and lands at 96.
        const int32_t offset = (design_[point] - design_[low]).*kAxis;
        current_[point].*kAxis = WrappingAdd(current_[low].*kAxis, Share(offset, range, design_range));
      }
    }
  }

  /// offset * range / design_range.
  static F26Dot6 Share(int32_t offset, F26Dot6 range, int32_t design_range) {
    if (design_range > INT16_MAX || range > INT16_MAX) {
      return MultiplyBy(offset, FixedDiv(Fixed16_16::FromRaw(range), Fixed16_16::FromRaw(design_range)));
    }
    // Half the divisor is added for rounding: 5 * 7 / 10 becomes (5 + 35) / 10 = 4.
    return static_cast<F26Dot6>((design_range / 2 + TTMul64(offset, range)) / design_range);
  }

  std::span<TTPoint> current_;
  std::span<const TTPoint> unhinted_;
  std::span<const TTPoint> design_;
  std::span<const uint8_t> flags_;
  size_t first_;
  size_t last_;
};

}  // namespace

TTError IUP(TTLocalState& state, uint8_t opcode) {
  TTZone& zone = *state.zp2;
  if (!MayMoveContours(state, zone)) return TTError::NoContoursToMove;

  // The execution loop sees this charge only before its next instruction, so IUP itself runs to
  // its end.
  state.Charge(zone.PointCount());
  for (size_t contour = 0; contour < zone.contour_count; ++contour) {
    if (opcode & 1) {
      ContourInterpolator<&TTPoint::x, kTouchedX>(zone, state.references, contour).Interpolate();
    } else {
      ContourInterpolator<&TTPoint::y, kTouchedY>(zone, state.references, contour).Interpolate();
    }
  }
  return TTError::None;
}

}  // namespace qv::truetype::instructions
