// The hinting machine during one execution of a program, and its execution loop.
#pragma once

#include <cstdint>

#include "truetype/interpreter.h"

namespace qv::truetype {

enum class TTProgramKind : uint8_t { ControlValue, Font, Glyph };

/// An element as a program sees it.
struct TTZone : TTGlyphElement {
  bool Has(int32_t point) const { return static_cast<uint32_t>(point) < limit; }

  uint32_t limit = 0;  ///< Follows the font's maxima, not the glyph; always within the arrays.
  bool is_twilight = false;
};

/// The machine during one execution of a program.
struct TTLocalState {
  static constexpr int kJumpLimit = 10'000;
  static constexpr int kCallDepthLimit = 100;

  TTLocalState(TTInstanceState& instance, TTProgramKind program, const TTGlyphElement& glyph_element,
               TTReferences references);
  TTLocalState(const TTLocalState&) = delete;
  TTLocalState& operator=(const TTLocalState&) = delete;

  // The execution loop has checked an instruction's fixed operands and results against the stack.
  int32_t Pop() { return *--top; }
  void Push(int32_t value) { *top++ = value; }
  ptrdiff_t Depth() const { return top - stack_base; }
  ptrdiff_t Room() const { return stack_end - top; }

  /// Counts work that grows with the font's data, so that a loop around it still ends soon.
  void Charge(size_t steps) { steps_left -= static_cast<int64_t>(steps); }

  /// Zone 0 or 1; null for any other number.
  TTZone* Zone(int32_t number) { return number == 0 ? &twilight : number == 1 ? &glyph : nullptr; }

  void SetProjection(TTVector vector, TTVector dual_vector);
  void SetFreedom(TTVector vector);

  F26Dot6 Project(TTPoint offset) const { return Dot(offset, projection); }
  F26Dot6 DualProject(TTPoint offset) const { return Dot(offset, dual_projection); }

  /// The offset of the given length along the projection vector.
  TTPoint AlongProjection(F26Dot6 distance) const {
    return {TTMul2Dot14(distance, projection.x), TTMul2Dot14(distance, projection.y)};
  }

  /// The offset along the freedom vector whose projection has the given length.
  TTPoint AlongFreedom(F26Dot6 distance) const {
    return {FreedomComponent(distance, freedom.x), FreedomComponent(distance, freedom.y)};
  }

  /// Adds an offset to a point and marks it touched on the axes along which it is free.
  void Shift(TTZone& zone, int32_t point, TTPoint offset) const {
    zone.current[point] = zone.current[point] + offset;
    zone.flags[point] |= free_axes;
  }

  /// Moves a point along the freedom vector until its projection has grown by the distance.
  void Move(TTZone& zone, int32_t point, F26Dot6 distance) const {
    Shift(zone, point, AlongFreedom(distance));
  }

  F26Dot6 Round(F26Dot6 distance) const { return graphics.round_state.Round(distance); }

  /// The scale along the projection vector, as a share of the larger scale.
  Fixed16_16 Stretch();

  /// Control values are kept at the larger scale. These convert to and from the projection vector's.
  F26Dot6 Stretched(F26Dot6 value) { return stretches_values ? MultiplyBy(value, Stretch()) : value; }
  F26Dot6 Unstretched(F26Dot6 value) { return stretches_values ? DivideBy(value, Stretch()) : value; }

  bool HasControlValue(int32_t index) const {
    return static_cast<uint32_t>(index) < instance.control_values.size();
  }

  /// Pixels per em along the projection vector.
  int32_t Ppem() {
    return instance.size.uniform ? instance.size.ppem : MultiplyBy(instance.size.ppem, Stretch());
  }

  TTInstanceState& instance;
  TTGraphicsState& graphics;
  const TTProgramKind program;
  const TTReferences references;
  const bool stretches_values;

  Bytecode range;                 ///< The program or the function that is running.
  const uint8_t* next = nullptr;  ///< Within the range, or at its end.
  const uint8_t* end = nullptr;

  int32_t* const stack_base;
  int32_t* const stack_end;
  int32_t* top;

  TTZone twilight;
  TTZone glyph;
  TTZone* zp0 = &glyph;
  TTZone* zp1 = &glyph;
  TTZone* zp2 = &glyph;
  int32_t rp0 = 0;
  int32_t rp1 = 0;
  int32_t rp2 = 0;
  int32_t loop = 1;

  TTVector projection;
  TTVector dual_projection;
  TTVector freedom;
  F2Dot14 freedom_dot_projection = kUnit;  ///< Never near 0.
  uint8_t free_axes = kTouchedX;           ///< The touch flags that a move sets.

  int jumps_left = kJumpLimit;
  int calls_left = kCallDepthLimit;
  int64_t steps_left = instance.steps_left;

 private:
  static F26Dot6 Dot(TTPoint offset, TTVector vector) {
    return WrappingAdd(TTMul2Dot14(offset.x, vector.x), TTMul2Dot14(offset.y, vector.y));
  }

  F26Dot6 FreedomComponent(F26Dot6 distance, F2Dot14 component) const {
    if (component == 0) return 0;
    if (component == freedom_dot_projection) return distance;
    if (freedom_dot_projection == kUnit) return TTMul2Dot14(distance, component);
    return TTMulDiv(distance, component, freedom_dot_projection);
  }

  void UpdateDotProduct();

  Fixed16_16 stretch_{};  ///< 0 until it is needed.
};

/// The execution loop: runs a program or the body of a definition, and goes back to where it was.
TTError TTRunRange(TTLocalState& state, Bytecode range);

}  // namespace qv::truetype
