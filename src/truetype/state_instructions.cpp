// Vectors, zones, storage, control values, and the exceptions for single sizes.

#include <algorithm>

#include "truetype/instructions.h"

namespace qv::truetype::instructions {
namespace {

// Odd opcodes mean the x axis, even ones the y axis.
TTVector Axis(uint8_t opcode) { return opcode & 1 ? TTVector{kUnit, 0} : TTVector{0, kUnit}; }

/// Along a line, or across it for the odd opcode of a pair.
TTVector Direction(TTPoint from, TTPoint to, uint8_t opcode) {
  const TTVector along = NormaliseVector(to - from);
  // Turns the vector a quarter counterclockwise: (1, 0) becomes (0, 1).
  return opcode & 1 ? TTVector{static_cast<F2Dot14>(-along.y), along.x} : along;
}

/// Pops the ends of a line and hands its current and its unhinted direction on.
template <typename Use>
TTError WithLine(TTLocalState& state, uint8_t opcode, Use use) {
  // The line runs from a point of zp2 to a point of zp1. Both are tested before the vectors are
  // handed on, so an error leaves the graphics state unchanged.
  const int32_t from = state.Pop();
  const int32_t to = state.Pop();
  if (!state.zp2->Has(from) || !state.zp1->Has(to)) return TTError::BadPoint;
  use(Direction(state.zp2->current[from], state.zp1->current[to], opcode),
      Direction(state.zp2->unhinted[from], state.zp1->unhinted[to], opcode));
  return TTError::None;
}

TTVector PopVector(TTLocalState& state) {
  // The y component lies on top of the stack. Both are cut to 16 bits, and the vector is used as
  // given, without being normalised here.
  const auto y = static_cast<F2Dot14>(state.Pop());
  return {static_cast<F2Dot14>(state.Pop()), y};
}

/// Pops the pairs of a DELTA instruction and applies those for the current size. An argument holds a size,
/// counted from the start of the instruction's band of sixteen, above four bits of amount.
template <typename Apply>
TTError ApplyExceptions(TTLocalState& state, int band, Apply apply) {
  constexpr int32_t kSizesInBand = 16;
  constexpr int32_t kAmountMask = 15;

  const int32_t count = state.Pop();
  // Halving the depth avoids doubling a count from the font, which could overflow.
  if (count < 0 || count > state.Depth() / 2) return TTError::StackUnderflow;
  // All pairs leave the stack at once, whether or not one applies. They can still be read above
  // the new top, as long as the apply callback pushes nothing.
  state.top -= 2 * count;
  const int32_t* const pairs = state.top;

  const int32_t size = state.Ppem() - (state.graphics.delta_base + band * kSizesInBand);
  if (size < 0 || size >= kSizesInBand) return TTError::None;
  // Shifted into the place it has in an argument, the size can be compared after masking off the
  // amount.
  const int32_t wanted = size << 4;

  // Fonts sort the pairs by size.
  int32_t at = 0;
  for (int32_t step = count & ~1; step > 2; step = (step / 2) & ~1) {
    // Halving steps skip pairs well below the wanted size, and the loop after this finishes the
    // search. Steps are even, so `at` stays on an argument. The comparison is strict, so the first
    // of several pairs for one size is not passed over.
    if ((pairs[at + step] & ~kAmountMask) < wanted) at += step;
  }
  for (; at < 2 * count && (pairs[at] & ~kAmountMask) <= wanted; at += 2) {
    if ((pairs[at] & ~kAmountMask) != wanted) continue;
    const int32_t amount = pairs[at] & kAmountMask;
    // Amounts 0 to 7 mean -8 to -1 and 8 to 15 mean 1 to 8, so there is no step of 0. With a delta
    // shift of 3, amount 9 is 2 steps, or 128 >> 3 = 16, a quarter of a pixel.
    const int32_t steps = amount < 8 ? amount - 8 : amount - 7;
    const F26Dot6 distance = steps * kPixel >> std::min<int>(state.graphics.delta_shift, 31);
    // The first error stops the instruction, and exceptions applied before it remain.
    if (const TTError error = apply(pairs[at + 1], distance); Failed(error)) return error;
  }
  return TTError::None;
}

// The value lies above the index on the stack. Callers pop it while they compute the argument, so
// the pop here finds the index.
TTError WriteControlValue(TTLocalState& state, F26Dot6 value) {
  const int32_t index = state.Pop();
  if (!state.HasControlValue(index)) return TTError::BadControlValueIndex;
  state.instance.control_values[index] = value;
  return TTError::None;
}

}  // namespace

TTError SVTCA(TTLocalState& state, uint8_t opcode) {
  state.SetProjection(Axis(opcode), Axis(opcode));
  return SFVTCA(state, opcode);
}

TTError SPVTCA(TTLocalState& state, uint8_t opcode) {
  state.SetProjection(Axis(opcode), Axis(opcode));
  return TTError::None;
}

TTError SFVTCA(TTLocalState& state, uint8_t opcode) {
  state.SetFreedom(Axis(opcode));
  return TTError::None;
}

TTError SFVTPV(TTLocalState& state, uint8_t) {
  state.SetFreedom(state.projection);
  // A unit vector times itself is 1. Setting this after SetFreedom makes it exact, free of the
  // rounding of 2.14 components.
  state.freedom_dot_projection = kUnit;
  return TTError::None;
}

TTError SPVTL(TTLocalState& state, uint8_t opcode) {
  return WithLine(state, opcode, [&](TTVector current, TTVector) { state.SetProjection(current, current); });
}

TTError SFVTL(TTLocalState& state, uint8_t opcode) {
  return WithLine(state, opcode, [&](TTVector current, TTVector) { state.SetFreedom(current); });
}

TTError SDPVTL(TTLocalState& state, uint8_t opcode) {
  return WithLine(state, opcode,
                  [&](TTVector current, TTVector unhinted) { state.SetProjection(current, unhinted); });
}

TTError SPVFS(TTLocalState& state, uint8_t) {
  const TTVector vector = PopVector(state);
  state.SetProjection(vector, vector);
  return TTError::None;
}

TTError SFVFS(TTLocalState& state, uint8_t) {
  state.SetFreedom(PopVector(state));
  return TTError::None;
}

TTError SZP(TTLocalState& state, uint8_t opcode) {
  // The values count up from 0x13, one opcode for each zone pointer and a last one for all three.
  enum : uint8_t { kZp0 = 0x13, kZp1, kZp2, kAll };
  TTZone* const zone = state.Zone(state.Pop());
  if (!zone) return TTError::BadZone;
  if (opcode == kZp0 || opcode == kAll) state.zp0 = zone;
  if (opcode == kZp1 || opcode == kAll) state.zp1 = zone;
  if (opcode == kZp2 || opcode == kAll) state.zp2 = zone;
  return TTError::None;
}

TTError RS(TTLocalState& state, uint8_t) {
  // As an unsigned number a negative index fails the same test as one that is too large.
  const uint32_t index = state.Pop();
  if (index >= state.instance.storage.size()) return TTError::BadStorageIndex;
  state.Push(state.instance.storage[index]);
  return TTError::None;
}

TTError WS(TTLocalState& state, uint8_t) {
  const int32_t value = state.Pop();
  const uint32_t index = state.Pop();
  if (index >= state.instance.storage.size()) return TTError::BadStorageIndex;
  state.instance.storage[index] = value;
  return TTError::None;
}

TTError RCVT(TTLocalState& state, uint8_t) {
  const int32_t index = state.Pop();
  if (state.HasControlValue(index)) {
    state.Push(state.Stretched(state.instance.control_values[index]));
  } else if (static_cast<uint32_t>(index) < TTInstanceState::kReadableControlValues) {
    // Indices past the table but below this limit read as 0. Writing to them is still an error, in
    // WriteControlValue.
    state.Push(0);
  } else {
    return TTError::BadControlValueIndex;
  }
  return TTError::None;
}

TTError WCVTP(TTLocalState& state, uint8_t) {
  // Control values are stored without the stretch of the current projection, which RCVT adds back
  // on reading. A value thus stays right when the projection changes between the two.
  return WriteControlValue(state, state.Unstretched(state.Pop()));
}

TTError WCVTF(TTLocalState& state, uint8_t) {
  // Font units scaled by the common scaler are already in the stored form, so nothing has to be
  // unstretched.
  return WriteControlValue(state, state.instance.size.common.Scale(state.Pop()));
}

TTError GETINFO(TTLocalState& state, uint8_t) {
  enum : int32_t { kAskVersion = 1, kAskRotated = 2, kAskStretched = 4 };
  enum : int32_t { kVersion = 37, kRotated = 0x100, kStretched = 0x200 };
  const int32_t selector = state.Pop();
  const TTTransformClass transform = state.instance.size.transform;

  // Just the properties asked for are reported. Selector 7 under a rotated and stretched matrix
  // gives 37 + 0x100 + 0x200 = 0x325.
  int32_t answer = 0;
  if (selector & kAskVersion) answer |= kVersion;
  if ((selector & kAskRotated) && transform.rotated) answer |= kRotated;
  if ((selector & kAskStretched) && transform.stretched) answer |= kStretched;
  state.Push(answer);
  return TTError::None;
}

TTError INSTCTRL(TTLocalState& state, uint8_t) {
  const int32_t selector = state.Pop();
  const int32_t value = state.Pop();
  // A glyph's program cannot change the setting, but its operands have been popped all the same,
  // so the stack stays in step.
  if (state.program == TTProgramKind::Glyph) return TTError::None;

  if (selector == TTGraphicsState::kGridFittingOff || selector == TTGraphicsState::kKeepDefaults) {
    // Clearing the bit first lets a value of 0 switch it off, which the OR below could not do.
    state.graphics.instruction_control &= ~selector;
  }
  state.graphics.instruction_control |= value;
  return TTError::None;
}

TTError DELTAP(TTLocalState& state, uint8_t opcode) {
  // The first opcode stands apart from the others, while kDeltaP2 gives band 1 and the opcode
  // after it band 2. With a delta base of 9, band 1 covers sizes 25 to 40.
  const int band = opcode == kDeltaP1 ? 0 : opcode - kDeltaP2 + 1;
  return ApplyExceptions(state, band, [&](int32_t point, F26Dot6 distance) {
    if (!state.zp0->Has(point)) return TTError::BadPoint;
    state.Move(*state.zp0, point, distance);
    return TTError::None;
  });
}

TTError DELTAC(TTLocalState& state, uint8_t opcode) {
  return ApplyExceptions(state, opcode - kDeltaC1, [&](int32_t index, F26Dot6 distance) {
    if (!state.HasControlValue(index)) return TTError::BadControlValueIndex;
    F26Dot6& value = state.instance.control_values[index];
    // The amount is in pixels along the projection and is converted to the stored form before it
    // is added. Several pairs for one control value add up.
    value = WrappingAdd(value, state.Unstretched(distance));
    return TTError::None;
  });
}

}  // namespace qv::truetype::instructions
