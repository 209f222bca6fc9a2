// Measuring and moving points.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "truetype/instructions.h"

namespace qv::truetype::instructions {
namespace {

/// The variant bits of MDRP and MIRP.
enum RelativeMove : uint8_t { kRound = 0x04, kKeepMinimumDistance = 0x08, kSetRp0 = 0x10 };

// The parameters are 64 bits wide, so two 26.6 values at opposite ends of the 32-bit range can be
// subtracted without overflow. Callers compare the result with a cut-in.
int64_t Difference(int64_t a, int64_t b) { return std::abs(a - b); }

/// Pops as many points of a zone as SLOOP asked for, and visits each.
template <typename Visit>
TTError ForEachLoopPoint(TTLocalState& state, const TTZone& zone, Visit visit) {
  // One test against the stack depth covers all pops of the loop, so a stack that is too short
  // fails before a point is visited.
  if (state.loop > state.Depth()) return TTError::StackUnderflow;
  for (int32_t left = state.loop; left > 0; --left) {
    const int32_t point = state.Pop();
    // A bad point ends the loop at once: the points visited before it keep their changes, and the
    // loop count is not reset.
    if (!zone.Has(point)) return TTError::BadPoint;
    visit(point);
  }
  // The count holds for one instruction, so the next one handles a single point unless the program
  // sets it again.
  state.loop = 1;
  return TTError::None;
}

/// The projected length in pixels of an offset in font units.
F26Dot6 ScaledDesignLength(const TTLocalState& state, TTPoint font_units) {
  // With one scale for both axes the projection can be taken in font units and scaled once, which
  // rounds once. With two scales each axis has to be scaled first, because the projection mixes x
  // and y.
  const TTSize& size = state.instance.size;
  return size.uniform ? size.common.Scale(state.DualProject(font_units))
                      : state.DualProject(size.scaler.Scale(font_units));
}

/// The distance between two points before any hinting.
F26Dot6 DesignDistance(const TTLocalState& state, const TTZone& from_zone, int32_t from,
                       const TTZone& to_zone, int32_t to) {
  // Points of the twilight zone have no font units to measure, so if either zone is twilight both
  // ends are read from the unhinted pixel positions. Otherwise the difference is taken in font
  // units, before scaling has rounded either end.
  if (from_zone.is_twilight || to_zone.is_twilight || state.references == TTReferences::Unhinted) {
    return state.DualProject(to_zone.unhinted[to] - from_zone.unhinted[from]);
  }
  return ScaledDesignLength(state, to_zone.unscaled[to] - from_zone.unscaled[from]);
}

/// The single width in place of a distance that is close to it.
F26Dot6 SnapToSingleWidth(TTLocalState& state, F26Dot6 distance) {
  const TTGraphicsState& graphics = state.graphics;
  // A cut-in of 0 switches the single width off.
  if (graphics.single_width_cut_in == 0) return distance;
  const F26Dot6 width = state.Stretched(state.instance.size.common.Scale(graphics.single_width));
  // Magnitudes are compared and the sign is put back afterwards. With a width of 70 and a cut-in
  // of 16, a distance of -60 differs by 10 and becomes -70, while -54 differs by exactly 16 and
  // stays.
  if (Difference(Difference(distance, 0), width) >= graphics.single_width_cut_in) return distance;
  return distance < 0 ? WrappingNeg(width) : width;
}

/// Rounds a control value, or the measured distance where the two are too far apart.
F26Dot6 RoundWithCutIn(const TTLocalState& state, F26Dot6 control_value, F26Dot6 measured) {
  // A difference equal to the cut-in still takes the control value. With a cut-in of 68, a control
  // value of 128 gives way to a measured 200 (72 apart) but not to 196.
  const bool too_far = Difference(control_value, measured) > state.graphics.control_value_cut_in;
  return state.Round(too_far ? measured : control_value);
}

/// Twilight points have no design: the instruction that first uses one gives it its position.
void PlaceIfTwilight(const TTLocalState& state, TTZone& zone, int32_t point, TTPoint origin,
                     F26Dot6 distance) {
  // Both positions are written, so that later instructions can measure the point from its unhinted
  // place as well as its current one. In other zones this does nothing.
  if (zone.is_twilight) zone.current[point] = zone.unhinted[point] = origin + state.AlongProjection(distance);
}

/// Moves a point so that it lies at a projected distance from an origin.
void MoveTo(const TTLocalState& state, TTZone& zone, int32_t point, TTPoint origin, F26Dot6 distance) {
  // Move takes a change, not a target: a point now at 100 from the origin that should lie at 128
  // is moved by 28.
  state.Move(zone, point, WrappingSub(distance, state.Project(zone.current[point] - origin)));
}

/// Moves a point of zp1 to a distance from rp0 and advances the reference points.
void MoveRelative(TTLocalState& state, int32_t point, F26Dot6 distance, bool set_rp0) {
  // The order matters: the move and rp1 both need the old rp0, which the last line may replace by
  // the point just moved. A program can so chain moves, each point measured from the one before.
  MoveTo(state, *state.zp1, point, state.zp0->current[state.rp0], distance);
  state.rp1 = state.rp0;
  state.rp2 = point;
  if (set_rp0) state.rp0 = point;
}

/// The common end of MDRP and MIRP. The design tells on which side the minimum distance lies.
void FinishRelativeMove(TTLocalState& state, uint8_t opcode, int32_t point, F26Dot6 distance,
                        F26Dot6 design) {
  if (opcode & kKeepMinimumDistance) {
    const F26Dot6 minimum = state.graphics.minimum_distance;
    // The sign of the design picks the side, even if the distance has the other sign. With a
    // minimum of 64, a design of -20 turns a distance of -10, or of 10, into -64; a design of 20
    // turns 10 into 64.
    distance = design < 0 ? std::min(distance, WrappingNeg(minimum)) : std::max(distance, minimum);
  }
  MoveRelative(state, point, distance, opcode & kSetRp0);
}

/// The point whose movement SHP, SHC and SHZ repeat.
struct ShiftReference {
  // SHC and SHZ skip the reference point by this test, since it has already made the movement.
  // Zones are told apart by address, because the same number names different points in different
  // zones.
  bool Is(const TTZone& other_zone, size_t other_point) const {
    return zone == &other_zone && static_cast<size_t>(point) == other_point;
  }

  const TTZone* zone;
  int32_t point;
  // An offset along the freedom vector, fixed when the reference is found. Shifting points later
  // does not alter it.
  TTPoint movement;
};

// An odd opcode takes rp1 in zp0, an even one rp2 in zp1. The result is empty if the zone lacks
// that point, which callers report as BadPoint.
std::optional<ShiftReference> FindShiftReference(const TTLocalState& state, uint8_t opcode) {
  const TTZone* const zone = opcode & 1 ? state.zp0 : state.zp1;
  const int32_t point = opcode & 1 ? state.rp1 : state.rp2;
  if (!zone->Has(point)) return std::nullopt;
  return ShiftReference{zone, point,
                        state.AlongFreedom(state.Project(zone->current[point] - zone->unhinted[point]))};
}

// The cross product of two offsets, 0 when they are parallel. Dividing each product by kPixel
// brings it back to 26.6: (64, 0) and (0, 64) give 64.
F26Dot6 Cross(TTPoint a, TTPoint b) {
  return WrappingSub(TTMulDiv(a.x, b.y, kPixel), TTMulDiv(a.y, b.x, kPixel));
}

}  // namespace

// The odd opcode measures the unhinted position, and does so with the dual projection, which
// SDPVTL can set apart from the one used for current positions.
TTError GC(TTLocalState& state, uint8_t opcode) {
  const int32_t point = state.Pop();
  const TTZone& zone = *state.zp2;
  if (!zone.Has(point)) return TTError::BadPoint;
  state.Push(opcode & 1 ? state.DualProject(zone.unhinted[point]) : state.Project(zone.current[point]));
  return TTError::None;
}

// The coordinate is a distance from the empty origin {}, so MoveTo places the point absolutely
// along the projection vector.
TTError SCFS(TTLocalState& state, uint8_t) {
  const F26Dot6 coordinate = state.Pop();
  const int32_t point = state.Pop();
  TTZone& zone = *state.zp2;
  if (!zone.Has(point)) return TTError::BadPoint;
  MoveTo(state, zone, point, {}, coordinate);
  // A twilight point has no design to keep, so the place it is given also becomes its unhinted
  // one, from which later instructions measure it.
  if (zone.is_twilight) zone.unhinted[point] = zone.current[point];
  return TTError::None;
}

// The result is signed and runs from the first popped point, in zp1, to the second, in zp0. Odd
// opcodes measure current positions, even ones the design.
TTError MD(TTLocalState& state, uint8_t opcode) {
  const int32_t from = state.Pop();
  const int32_t to = state.Pop();
  if (!state.zp1->Has(from) || !state.zp0->Has(to)) return TTError::BadPoint;
  state.Push(opcode & 1 ? state.Project(state.zp0->current[to] - state.zp1->current[from])
                        : DesignDistance(state, *state.zp1, from, *state.zp0, to));
  return TTError::None;
}

TTError GetAdvanceWidth(TTLocalState& state, uint8_t) {
  if (state.program != TTProgramKind::Glyph) return TTError::NoGlyphToMeasure;
  // The phantom points are stored behind the glyph's own points, so the subspan starts at the
  // point count. Their unhinted positions are read, so hinting does not alter the answer.
  const std::span<const TTPoint> phantoms = state.glyph.unhinted.subspan(state.glyph.PointCount());
  state.Push((phantoms[kHorizontalAdvance] - phantoms[kHorizontalOrigin]).x);
  return TTError::None;
}

// The odd opcode rounds the point's coordinate: under rounding to the grid, 70 becomes 64 and the
// point moves by -6. The even opcode still goes through Move, with a change of 0. Both reference
// points are set to the point.
TTError MDAP(TTLocalState& state, uint8_t opcode) {
  const int32_t point = state.Pop();
  TTZone& zone = *state.zp0;
  if (!zone.Has(point)) return TTError::BadPoint;
  const F26Dot6 coordinate = state.Project(zone.current[point]);
  state.Move(zone, point, opcode & 1 ? WrappingSub(state.Round(coordinate), coordinate) : 0);
  state.rp0 = state.rp1 = point;
  return TTError::None;
}

// The control value is a coordinate measured from the origin. Index and point are both tested
// before anything is written, so an error leaves the zone as it was.
TTError MIAP(TTLocalState& state, uint8_t opcode) {
  const int32_t index = state.Pop();
  const int32_t point = state.Pop();
  TTZone& zone = *state.zp0;
  if (!state.HasControlValue(index)) return TTError::BadControlValueIndex;
  if (!zone.Has(point)) return TTError::BadPoint;

  F26Dot6 coordinate = state.Stretched(state.instance.control_values[index]);
  // A twilight point has to be placed before it is measured below. It then lies about where the
  // control value says, so the cut-in does not reject that value for some stale position.
  PlaceIfTwilight(state, zone, point, {}, coordinate);
  if (opcode & 1) coordinate = RoundWithCutIn(state, coordinate, state.Project(zone.current[point]));
  MoveTo(state, zone, point, {}, coordinate);
  state.rp0 = state.rp1 = point;
  return TTError::None;
}

// The distance from rp0 comes from the design, not from where the point is now. Snapping keeps its
// sign, so FinishRelativeMove can still use it to choose the side of the minimum distance, which
// is applied after rounding.
TTError MDRP(TTLocalState& state, uint8_t opcode) {
  const int32_t point = state.Pop();
  if (!state.zp1->Has(point) || !state.zp0->Has(state.rp0)) return TTError::BadPoint;
  const F26Dot6 design =
      SnapToSingleWidth(state, DesignDistance(state, *state.zp0, state.rp0, *state.zp1, point));
  FinishRelativeMove(state, opcode, point, opcode & kRound ? state.Round(design) : design, design);
  return TTError::None;
}

TTError MIRP(TTLocalState& state, uint8_t opcode) {
  const int32_t index = state.Pop();
  const int32_t point = state.Pop();
  if (!state.HasControlValue(index)) return TTError::BadControlValueIndex;
  if (!state.zp1->Has(point) || !state.zp0->Has(state.rp0)) return TTError::BadPoint;

  F26Dot6 distance = SnapToSingleWidth(state, state.Stretched(state.instance.control_values[index]));
  // This is a reference, not a copy. If the twilight point placed next is rp0 itself, the origin
  // moves with it and the design below measures 0.
  const TTPoint& origin = state.zp0->unhinted[state.rp0];
  PlaceIfTwilight(state, *state.zp1, point, origin, distance);
  const F26Dot6 design = state.DualProject(state.zp1->unhinted[point] - origin);
  // The control value takes the sign of the design before the cut-in test. A value of 90 against a
  // design of -85 becomes -90, which is 5 away; unflipped it would be 175 away and could be
  // rejected.
  if (state.graphics.auto_flip && (distance < 0) != (design < 0)) distance = WrappingNeg(distance);
  // The cut-in is tested just when the opcode asks for rounding; otherwise the control value is
  // used however far it is from the design.
  if (opcode & kRound) distance = RoundWithCutIn(state, distance, design);
  FinishRelativeMove(state, opcode, point, distance, design);
  return TTError::None;
}

// A twilight point is first placed from the unhinted rp0, then MoveRelative sets its distance from
// the current rp0. So its current position follows the hinting of rp0 while its unhinted one does
// not.
TTError MSIRP(TTLocalState& state, uint8_t opcode) {
  const F26Dot6 distance = state.Pop();
  const int32_t point = state.Pop();
  if (!state.zp1->Has(point) || !state.zp0->Has(state.rp0)) return TTError::BadPoint;
  PlaceIfTwilight(state, *state.zp1, point, state.zp0->unhinted[state.rp0], distance);
  MoveRelative(state, point, distance, opcode & 1);
  return TTError::None;
}

// Points are brought to a projected distance of 0 from rp0. The reference points stay as they are,
// and rp0 is tested once, before the loop takes points off the stack.
TTError ALIGNRP(TTLocalState& state, uint8_t) {
  if (!state.zp0->Has(state.rp0)) return TTError::BadPoint;
  return ForEachLoopPoint(state, *state.zp1, [&](int32_t point) {
    MoveTo(state, *state.zp1, point, state.zp0->current[state.rp0], 0);
  });
}

TTError ALIGNPTS(TTLocalState& state, uint8_t) {
  const int32_t first = state.Pop();
  const int32_t second = state.Pop();
  if (!state.zp1->Has(first) || !state.zp0->Has(second)) return TTError::BadPoint;
  const F26Dot6 distance = state.Project(state.zp1->current[first] - state.zp0->current[second]);
  // The two moves differ by exactly the distance, even when it is odd: for 5 the second point
  // moves by 2 and the first by -3, so they meet without a leftover unit.
  state.Move(*state.zp0, second, distance >> 1);
  state.Move(*state.zp1, first, (distance >> 1) - distance);
  return TTError::None;
}

TTError ISECT(TTLocalState& state, uint8_t) {
  // The operands are the ends of line b, the ends of line a, and the point to move.
  TTPoint ends[4];
  for (int i = 0; i < 4; ++i) {
    const TTZone& zone = i < 2 ? *state.zp0 : *state.zp1;
    const int32_t end = state.Pop();
    if (!zone.Has(end)) return TTError::BadPoint;
    ends[i] = zone.current[end];
  }
  const int32_t point = state.Pop();
  if (!state.zp2->Has(point)) return TTError::BadPoint;

  // Operands come off the stack in reverse, so each line's end is popped before its start.
  const auto [b1, b0, a1, a0] = ends;
  const TTPoint a = a1 - a0;
  const TTPoint b = b1 - b0;
  if (const F26Dot6 whole = Cross(a, b); whole != 0) {
    // Solves for the fraction of line a at which it meets line b. For a from (0, 0) to (128, 0)
    // and b from (64, -64) to (64, 64), whole is 256 and part is 128, which puts the point
    // halfway, at (64, 0).
    const F26Dot6 part = Cross(b0 - a0, b);
    state.zp2->current[point] = a0 + TTPoint{TTMulDiv(a.x, part, whole), TTMulDiv(a.y, part, whole)};
  } else {
    // Parallel lines do not meet, and whole is 0 and cannot divide. The point goes to the mean of
    // the four ends.
    const TTPoint sum = a0 + a1 + b0 + b1;
    state.zp2->current[point] = {sum.x / 4, sum.y / 4};
  }
  // The position was written directly, whatever the freedom vector, so both axes are marked here.
  state.zp2->flags[point] |= kTouchedX | kTouchedY;
  return TTError::None;
}

TTError IP(TTLocalState& state, uint8_t) {
  const TTZone& from = *state.zp0;
  const TTZone& to = *state.zp1;
  TTZone& zone = *state.zp2;
  if (!from.Has(state.rp1) || !to.Has(state.rp2)) return TTError::BadPoint;

  // One twilight zone is enough to switch all three zones to pixels: the design positions are
  // subtracted from each other, so they need the same unit.
  const bool in_pixels =
      from.is_twilight || to.is_twilight || zone.is_twilight || state.references == TTReferences::Unhinted;
  const auto design = in_pixels ? &TTZone::unhinted : &TTZone::unscaled;
  const TTPoint design_origin = (from.*design)[state.rp1];
  const int32_t design_range = state.DualProject((to.*design)[state.rp2] - design_origin);
  // Origin and range are taken before the loop, so a listed point that is itself a reference does
  // not disturb the points after it.
  const TTPoint origin = from.current[state.rp1];
  const F26Dot6 range = state.Project(to.current[state.rp2] - origin);

  return ForEachLoopPoint(state, zone, [&](int32_t point) {
    const TTPoint offset = (zone.*design)[point] - design_origin;
    F26Dot6 distance = state.DualProject(offset);
    if (design_range != 0) {
      // The ratio cancels the design's unit. A point 250 into a design range of 1000 lands 160
      // into a current range of 640.
      distance = TTMulDiv(range, distance, design_range);
    } else if (!in_pixels) {
      // With both references at the same design coordinate there is no ratio, so the point keeps
      // its own design distance from rp1. Font units still have to be scaled for that.
      distance = ScaledDesignLength(state, offset);
    }
    MoveTo(state, zone, point, origin, distance);
  });
}

// Unlike SHC and SHZ, this does not skip the reference point: if a program lists it, it is shifted
// too.
TTError SHP(TTLocalState& state, uint8_t opcode) {
  const std::optional<ShiftReference> reference = FindShiftReference(state, opcode);
  if (!reference) return TTError::BadPoint;
  return ForEachLoopPoint(state, *state.zp2,
                          [&](int32_t point) { state.Shift(*state.zp2, point, reference->movement); });
}

TTError SHC(TTLocalState& state, uint8_t opcode) {
  // As an unsigned number a negative contour becomes very large, and the test against the contour
  // count rejects it.
  const uint32_t contour = state.Pop();
  TTZone& zone = *state.zp2;
  if (!MayMoveContours(state, zone)) return TTError::NoContoursToMove;
  if (contour >= zone.contour_count) return TTError::BadContour;
  const std::optional<ShiftReference> reference = FindShiftReference(state, opcode);
  const int32_t last = zone.contour_ends[contour];
  if (!reference || !zone.Has(last)) return TTError::BadPoint;

  const auto first = static_cast<int32_t>(zone.ContourStart(contour));
  state.Charge(last - first);
  for (int32_t point = first; point <= last; ++point) {
    // The reference has already moved by this amount, so a second shift would double it.
    if (!reference->Is(zone, point)) state.Shift(zone, point, reference->movement);
  }
  return TTError::None;
}

TTError SHZ(TTLocalState& state, uint8_t opcode) {
  // The zone comes from the stack and not from zp2, while the reference is still looked up through
  // zp0 or zp1.
  TTZone* const zone = state.Zone(state.Pop());
  if (!zone) return TTError::BadZone;
  if (!MayMoveContours(state, *zone)) return TTError::NoContoursToMove;
  const std::optional<ShiftReference> reference = FindShiftReference(state, opcode);
  if (!reference) return TTError::BadPoint;

  const size_t count = zone->PointCount();
  state.Charge(count);
  for (size_t point = 0; point < count; ++point) {
    // Positions are written directly and the flags of the points are left alone.
    if (!reference->Is(*zone, point)) zone->current[point] = zone->current[point] + reference->movement;
  }
  return TTError::None;
}

// The amount runs along the freedom vector and the projection plays no part. Each axis is then
// stretched by its own factor.
TTError SHPIX(TTLocalState& state, uint8_t) {
  const F26Dot6 distance = state.Pop();
  const FixedPoint stretch = state.instance.size.stretch;
  const TTPoint offset = {MultiplyBy(TTMul2Dot14(distance, state.freedom.x), stretch.x),
                          MultiplyBy(TTMul2Dot14(distance, state.freedom.y), stretch.y)};
  return ForEachLoopPoint(state, *state.zp2, [&](int32_t point) { state.Shift(*state.zp2, point, offset); });
}

TTError UTP(TTLocalState& state, uint8_t) {
  const int32_t point = state.Pop();
  if (!state.zp0->Has(point)) return TTError::BadPoint;
  // Clears the marks for the axes in free_axes and keeps any other flag of the point.
  state.zp0->flags[point] &= ~state.free_axes;
  return TTError::None;
}

TTError FLIPPT(TTLocalState& state, uint8_t) {
  // The bit is toggled, so a point listed twice ends as it began.
  return ForEachLoopPoint(state, *state.zp0, [&](int32_t point) { state.zp0->flags[point] ^= kOnCurve; });
}

TTError FLIPRG(TTLocalState& state, uint8_t opcode) {
  const int32_t last = state.Pop();
  const int32_t first = state.Pop();
  TTZone& zone = *state.zp0;
  if (!zone.Has(first) || !zone.Has(last)) return TTError::BadPoint;

  // A range whose first point lies after its last is empty: the loop does not run, and the charge
  // is held at 0 instead of going negative.
  state.Charge(std::max(last - first, 0));
  const uint8_t on_curve = opcode & 1 ? kOnCurve : 0;
  for (int32_t point = first; point <= last; ++point) {
    zone.flags[point] = (zone.flags[point] & ~kOnCurve) | on_curve;
  }
  return TTError::None;
}

}  // namespace qv::truetype::instructions
