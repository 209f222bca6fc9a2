/*
 * Runs font bytecode on a stack machine, one table entry for each opcode. The three entry points
 * prepare the shared instance and meet in TTExecute, which resets the graphics state, builds a
 * TTLocalState and starts TTRunRange. That loop indexes kInstructions with each opcode byte;
 * Execute checks the operands and room that kFamilies states, then calls the routine. The control
 * value program has to run before the glyph programs of a size, since it scales the control values
 * and leaves the defaults from which they start. Errors come back as return values and end the run
 * at once.
 */
#include "truetype/interpreter.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "truetype/instructions.h"

namespace qv::truetype {
namespace {

using namespace instructions;
using Mode = TTRoundState::Mode;
using State = TTLocalState;

// Most instructions cannot fail, and are a line of the table each. These give them the shape of a routine.

template <auto kEffect>
TTError Do(State& state, uint8_t) {
  kEffect(state);
  return TTError::None;
}

// Replaces the top value in place, so the depth stays the same. Execute has already made sure that
// there is one.
template <auto kFunction>
TTError Unary(State& state, uint8_t) {
  state.top[-1] = kFunction(state.top[-1]);
  return TTError::None;
}

// The right operand was pushed last and is popped first: after pushing 7 and 3, SUB gives 7 - 3 =
// 4. Comparisons leave 1 or 0.
template <auto kFunction>
TTError Binary(State& state, uint8_t) {
  const int32_t right = state.Pop();
  state.top[-1] = kFunction(state.top[-1], right);
  return TTError::None;
}

// Stores the operand as it comes, with no check of its range here.
template <auto kRegister>
TTError SetRegister(State& state, uint8_t) {
  state.*kRegister = state.Pop();
  return TTError::None;
}

// Writes through to the instance's graphics state, so the value outlives this TTLocalState until
// TTExecute resets it. A field of 16 bits keeps the low 16 bits of the operand.
template <auto kVariable>
TTError SetVariable(State& state, uint8_t) {
  state.graphics.*kVariable = state.Pop();
  return TTError::None;
}

template <Mode kMode>
TTError SetRounding(State& state, uint8_t) {
  // Only these two modes pop a value, and their rows in kFamilies must say so, because Pop itself
  // checks nothing.
  const bool has_operand = kMode == Mode::Super || kMode == Mode::Super45;
  state.graphics.round_state = has_operand ? TTRoundState(kMode, state.Pop()) : TTRoundState(kMode);
  return TTError::None;
}

template <TTVector State::*kVector>
TTError GetVector(State& state, uint8_t) {
  // x goes first, so a program finds y on top.
  state.Push((state.*kVector).x);
  state.Push((state.*kVector).y);
  return TTError::None;
}

/// Inlined, so that the opcode gives the loop its length.
template <class Value>
[[gnu::always_inline]] inline TTError Push(State& state, uint8_t opcode) {
  // `next` is already past the opcode here. The data must fit in the running range, not just in
  // the whole program.
  const std::optional<Bytecode> data = InlineData(opcode, {state.next, state.end});
  if (!data) return TTError::UndefinedInstruction;
  const size_t count = data->size() / sizeof(Value);
  // The table cannot state how many values a push leaves, so its rows say 0 and the room is
  // checked here, before anything is written.
  if (count > static_cast<size_t>(state.Room())) return TTError::StackOverflow;
  // Only the two forms that carry a count byte pay for their length; the others push at most eight
  // values.
  if (opcode < kPushBytes) state.Charge(count);
  // For the forms with a count, this also steps over the count byte.
  state.next = data->data();
  for (size_t i = 0; i < count; ++i, state.next += sizeof(Value)) {
    // Words are big-endian and signed: the bytes 0xFF 0xFE push -2. Single bytes are pushed as 0
    // to 255.
    state.Push(sizeof(Value) == 1 ? state.next[0] : static_cast<Value>(state.next[0] << 8 | state.next[1]));
  }
  return TTError::None;
}

TTError Nothing(State&, uint8_t) { return TTError::None; }
// An opcode with this routine fails when it is executed. Its row also keeps it from reaching
// CallDefinedInstruction, as opcodes without a row do.
TTError Undefined(State&, uint8_t) { return TTError::UndefinedInstruction; }

TTError POP(State& state, uint8_t) {
  state.Pop();
  return TTError::None;
}

TTError DIV(State& state, uint8_t) {
  const int32_t divisor = state.Pop();
  if (divisor == 0) return TTError::DivisionByZero;
  // Multiplying by a pixel first keeps the quotient in 26.6: 3.0 / 2.0 is 192 * 64 / 128 = 96, or
  // 1.5. The product is taken in 64 bits, as it may not fit in 32, and the division cuts toward
  // zero.
  state.top[-1] = static_cast<int32_t>(TTMul64(state.top[-1], kPixel) / divisor);
  return TTError::None;
}

// Brings the third value to the top: a b c, with c on top, becomes b a c and then b c a.
void Roll(State& state) {
  std::swap(state.top[-3], state.top[-2]);
  std::swap(state.top[-2], state.top[-1]);
}

// Rounds with a default state, not with the one the program has chosen, then tests the lowest bit
// of the whole pixels: set in 192 (three pixels), clear in 128 (two).
bool IsOdd(F26Dot6 value) { return TTRoundState().Round(value) & kPixel; }

// MPS answers with this constant at every size.
constexpr int32_t kPointSize = 72;

/// A range of opcodes with one routine, and what that takes from the stack and leaves there in every case.
struct Family {
  // The range includes both ends: 0x13 to 0x16 gives SZP four opcodes.
  uint8_t first;
  uint8_t last;
  // A routine that takes more than this, such as a number of points set by `loop`, has to check
  // the depth itself.
  uint8_t pops;
  // Counted after the pops, so DUP, with 1 and 2, needs room for one more value.
  uint8_t pushes;
  Routine* routine;
};

// clang-format off
constexpr Family kFamilies[] = {
    {0x00, 0x01, 0, 0, SVTCA},
    {0x02, 0x03, 0, 0, SPVTCA},
    {0x04, 0x05, 0, 0, SFVTCA},
    {0x06, 0x07, 2, 0, SPVTL},
    {0x08, 0x09, 2, 0, SFVTL},
    {0x0A, 0x0A, 2, 0, SPVFS},
    {0x0B, 0x0B, 2, 0, SFVFS},
    {0x0C, 0x0C, 0, 2, GetVector<&State::projection>},                                           // GPV
    {0x0D, 0x0D, 0, 2, GetVector<&State::freedom>},                                              // GFV
    {0x0E, 0x0E, 0, 0, SFVTPV},
    {0x0F, 0x0F, 5, 0, ISECT},
    {0x10, 0x10, 1, 0, SetRegister<&State::rp0>},                                                // SRP0
    {0x11, 0x11, 1, 0, SetRegister<&State::rp1>},                                                // SRP1
    {0x12, 0x12, 1, 0, SetRegister<&State::rp2>},                                                // SRP2
    {0x13, 0x16, 1, 0, SZP},
    {0x17, 0x17, 1, 0, SetRegister<&State::loop>},                                               // SLOOP
    {0x18, 0x18, 0, 0, SetRounding<Mode::Grid>},                                                 // RTG
    {0x19, 0x19, 0, 0, SetRounding<Mode::HalfGrid>},                                             // RTHG
    {0x1A, 0x1A, 1, 0, SetVariable<&TTGraphicsState::minimum_distance>},                         // SMD
    {0x1B, 0x1B, 0, 0, ELSE},
    {0x1C, 0x1C, 1, 0, JMPR},
    {0x1D, 0x1D, 1, 0, SetVariable<&TTGraphicsState::control_value_cut_in>},                     // SCVTCI
    {0x1E, 0x1E, 1, 0, SetVariable<&TTGraphicsState::single_width_cut_in>},                      // SSWCI
    {0x1F, 0x1F, 1, 0, SetVariable<&TTGraphicsState::single_width>},                             // SSW
    {0x20, 0x20, 1, 2, Do<[](State& s) { s.Push(s.top[-1]); }>},                                 // DUP
    {0x21, 0x21, 1, 0, POP},
    {0x22, 0x22, 0, 0, Do<[](State& s) { s.top = s.stack_base; }>},                              // CLEAR
    {0x23, 0x23, 2, 2, Do<[](State& s) { std::swap(s.top[-2], s.top[-1]); }>},                   // SWAP
    {0x24, 0x24, 0, 1, Do<[](State& s) { s.Push(s.Depth()); }>},                                 // DEPTH
    {0x25, 0x25, 1, 1, CINDEX},
    {0x26, 0x26, 1, 0, MINDEX},
    {0x27, 0x27, 2, 0, ALIGNPTS},
    {0x28, 0x28, 0, 1, GetAdvanceWidth},
    {0x29, 0x29, 1, 0, UTP},
    {0x2A, 0x2A, 2, 0, LOOPCALL},
    {0x2B, 0x2B, 1, 0, CALL},
    {0x2C, 0x2C, 1, 0, FDEF},
    {0x2D, 0x2D, 0, 0, Undefined},                                                               // ENDF
    {0x2E, 0x2F, 1, 0, MDAP},
    {0x30, 0x31, 0, 0, IUP},
    {0x32, 0x33, 0, 0, SHP},
    {0x34, 0x35, 1, 0, SHC},
    {0x36, 0x37, 1, 0, SHZ},
    {0x38, 0x38, 1, 0, SHPIX},
    {0x39, 0x39, 0, 0, IP},
    {0x3A, 0x3B, 2, 0, MSIRP},
    {0x3C, 0x3C, 0, 0, ALIGNRP},
    {0x3D, 0x3D, 0, 0, SetRounding<Mode::DoubleGrid>},                                           // RTDG
    {0x3E, 0x3F, 2, 0, MIAP},
    {0x40, 0x40, 0, 0, Push<uint8_t>},                                                           // NPUSHB
    {0x41, 0x41, 0, 0, Push<int16_t>},                                                           // NPUSHW
    {0x42, 0x42, 2, 0, WS},
    {0x43, 0x43, 1, 1, RS},
    {0x44, 0x44, 2, 0, WCVTP},
    {0x45, 0x45, 1, 1, RCVT},
    {0x46, 0x47, 1, 1, GC},
    {0x48, 0x48, 2, 0, SCFS},
    {0x49, 0x4A, 2, 1, MD},
    {0x4B, 0x4B, 0, 1, Do<[](State& s) { s.Push(s.Ppem()); }>},                                  // MPPEM
    {0x4C, 0x4C, 0, 1, Do<[](State& s) { s.Push(kPointSize); }>},                                // MPS
    {0x4D, 0x4D, 0, 0, Do<[](State& s) { s.graphics.auto_flip = true; }>},                       // FLIPON
    {0x4E, 0x4E, 0, 0, Do<[](State& s) { s.graphics.auto_flip = false; }>},                      // FLIPOFF
    {0x4F, 0x4F, 1, 0, POP},                                                                     // DEBUG
    {0x50, 0x50, 2, 1, Binary<std::less{}>},                                                     // LT
    {0x51, 0x51, 2, 1, Binary<std::less_equal{}>},                                               // LTEQ
    {0x52, 0x52, 2, 1, Binary<std::greater{}>},                                                  // GT
    {0x53, 0x53, 2, 1, Binary<std::greater_equal{}>},                                            // GTEQ
    {0x54, 0x54, 2, 1, Binary<std::equal_to{}>},                                                 // EQ
    {0x55, 0x55, 2, 1, Binary<std::not_equal_to{}>},                                             // NEQ
    {0x56, 0x56, 1, 1, Unary<IsOdd>},                                                            // ODD
    {0x57, 0x57, 1, 1, Unary<[](int32_t a) { return !IsOdd(a); }>},                              // EVEN
    {0x58, 0x58, 1, 0, IF},
    {0x59, 0x59, 0, 0, Nothing},                                                                 // EIF
    {0x5A, 0x5A, 2, 1, Binary<std::logical_and{}>},                                              // AND
    {0x5B, 0x5B, 2, 1, Binary<std::logical_or{}>},                                               // OR
    {0x5C, 0x5C, 1, 1, Unary<std::logical_not{}>},                                               // NOT
    {0x5D, 0x5D, 1, 0, DELTAP},
    {0x5E, 0x5E, 1, 0, SetVariable<&TTGraphicsState::delta_base>},                               // SDB
    {0x5F, 0x5F, 1, 0, SetVariable<&TTGraphicsState::delta_shift>},                              // SDS
    {0x60, 0x60, 2, 1, Binary<[](int32_t a, int32_t b) { return WrappingAdd(a, b); }>},          // ADD
    {0x61, 0x61, 2, 1, Binary<[](int32_t a, int32_t b) { return WrappingSub(a, b); }>},          // SUB
    {0x62, 0x62, 2, 1, DIV},
    {0x63, 0x63, 2, 1, Binary<TTMul26Dot6>},                                                     // MUL
    {0x64, 0x64, 1, 1, Unary<[](int32_t a) { return a < 0 ? WrappingNeg(a) : a; }>},          // ABS
    {0x65, 0x65, 1, 1, Unary<[](int32_t a) { return WrappingNeg(a); }>},                      // NEG
    {0x66, 0x66, 1, 1, Unary<FloorToPixel>},                                                     // FLOOR
    {0x67, 0x67, 1, 1, Unary<CeilToPixel>},                                                      // CEILING
    {0x68, 0x6B, 1, 1, Do<[](State& s) { s.top[-1] = s.Round(s.top[-1]); }>},                    // ROUND
    {0x6C, 0x6F, 1, 1, Nothing},                                                                 // NROUND
    {0x70, 0x70, 2, 0, WCVTF},
    {0x71, 0x72, 1, 0, DELTAP},
    {0x73, 0x75, 1, 0, DELTAC},
    {0x76, 0x76, 1, 0, SetRounding<Mode::Super>},                                                // SROUND
    {0x77, 0x77, 1, 0, SetRounding<Mode::Super45>},                                              // S45ROUND
    {0x78, 0x78, 2, 0, JROT},
    {0x79, 0x79, 2, 0, JROF},
    {0x7A, 0x7A, 0, 0, SetRounding<Mode::Off>},                                                  // ROFF
    {0x7B, 0x7B, 0, 0, Undefined},
    {0x7C, 0x7C, 0, 0, SetRounding<Mode::UpToGrid>},                                             // RUTG
    {0x7D, 0x7D, 0, 0, SetRounding<Mode::DownToGrid>},                                           // RDTG
    {0x7E, 0x7F, 1, 0, POP},                                                                     // SANGW, AA
    {0x80, 0x80, 0, 0, FLIPPT},
    {0x81, 0x82, 2, 0, FLIPRG},
    {0x85, 0x85, 1, 0, POP},                                                                     // SCANCTRL
    {0x86, 0x87, 2, 0, SDPVTL},
    {0x88, 0x88, 1, 1, GETINFO},
    {0x89, 0x89, 1, 0, IDEF},
    {0x8A, 0x8A, 3, 3, Do<Roll>},                                                                // ROLL
    {0x8B, 0x8B, 2, 1, Binary<[](int32_t a, int32_t b) { return std::max(a, b); }>},             // MAX
    {0x8C, 0x8C, 2, 1, Binary<[](int32_t a, int32_t b) { return std::min(a, b); }>},             // MIN
    {0x8D, 0x8D, 1, 0, POP},                                                                     // SCANTYPE
    {0x8E, 0x8E, 2, 0, INSTCTRL},
    {0xB0, 0xB7, 0, 0, Push<uint8_t>},                                                           // PUSHB
    {0xB8, 0xBF, 0, 0, Push<int16_t>},                                                           // PUSHW
    {0xC0, 0xDF, 1, 0, MDRP},
    {0xE0, 0xFF, 2, 0, MIRP},
};
// clang-format on

constexpr Family FamilyOf(uint8_t opcode) {
  // The search runs while compiling, since Execute keeps its result in a constant.
  for (const Family& family : kFamilies) {
    if (opcode >= family.first && opcode <= family.last) return family;
  }
  // Opcodes in the gaps of the table, such as 0x83 or 0x8F, may have been defined by the font.
  // Nothing is known of their operands, so no check is made for them here.
  return {opcode, opcode, 0, 0, CallDefinedInstruction};
}

/// Built for each opcode, so that only the checks which it needs are left.
template <uint8_t kOpcode>
TTError Execute(State& state) {
  constexpr Family kFamily = FamilyOf(kOpcode);
  // SWAP takes two and leaves two, so it needs no room; DUP on a full stack grows by one and fails
  // before it writes.
  constexpr int kGrowth = kFamily.pushes - kFamily.pops;
  if (kFamily.pops > 0 && state.Depth() < kFamily.pops) return TTError::StackUnderflow;
  if (kGrowth > 0 && state.Room() < kGrowth) return TTError::StackOverflow;
  return kFamily.routine(state, kOpcode);
}

// Entry n belongs to opcode n. With 256 entries, any byte of a program is a valid index.
constexpr auto kInstructions = []<size_t... kOpcodes>(std::index_sequence<kOpcodes...>) {
  return std::array{&Execute<kOpcodes>...};
}
(std::make_index_sequence<UINT8_MAX + 1>());

TTError TTExecute(TTInstanceState& instance, TTProgramKind kind, Bytecode program, TTGlyphElement& glyph,
                  TTReferences references = TTReferences::FontUnits) {
  constexpr uint16_t kSmallestHintedPpem = 2;
  // This comes before the early returns: when a control value program is skipped, TTRunPreProgram
  // still copies `graphics` into `defaults`, and must not pick up what an earlier program left.
  instance.graphics = instance.defaults;
  // The font program is exempt, because it defines functions for the font and does not depend on a
  // size.
  if (kind != TTProgramKind::Font && instance.size.ppem < kSmallestHintedPpem) return TTError::None;
  // The control value program can set this bit to turn off the glyph programs that follow. It
  // cannot stop itself, as its defaults have just been reset.
  if (instance.graphics.instruction_control & TTGraphicsState::kGridFittingOff) return TTError::None;

  // Glyph programs draw on one allowance, which BeginGlyph renews. This must precede the
  // construction of `state`, which copies the allowance.
  if (kind != TTProgramKind::Glyph) instance.steps_left = TTInstanceState::kStepLimit;
  TTLocalState state(instance, kind, glyph, references);
  const TTError error = TTRunRange(state, program);
  // Written back after a failure too, so the next program of the same glyph gets only what is
  // left. Once the allowance is spent, that program fails at its first instruction.
  instance.steps_left = state.steps_left;
  return error;
}

}  // namespace

// Also runs the bodies of definitions, so it can be nested; the caller's range and position wait
// in locals. After an error they are not restored, and the state is not fit to go on.
TTError TTRunRange(TTLocalState& state, Bytecode range) {
  const Bytecode caller = std::exchange(state.range, range);
  const uint8_t* const resume = std::exchange(state.next, range.data());
  const uint8_t* const end = state.end = range.data() + range.size();

  // The test is for equality, so a routine that moves `next` must leave it within the range or
  // exactly at its end.
  while (state.next != end) {
    // Charges made by the previous instruction take effect here. With one step left an instruction
    // still runs; with none the program fails.
    if (--state.steps_left < 0) return TTError::RunsTooLong;
    // `next` moves on before the call, so a routine finds its inline data there and may set a new
    // position.
    if (const TTError error = kInstructions[*state.next++](state); Failed(error)) return error;
  }

  state.range = caller;
  state.next = resume;
  state.end = caller.data() + caller.size();
  return TTError::None;
}

TTError TTRunFontProgram(TTInstanceState& instance, Bytecode program, TTGlyphElement& glyph) {
  return TTExecute(instance, TTProgramKind::Font, program, glyph);
}

// The instance's size must be set first, for the scaling, and its control value array must be at
// least as long as the font's.
TTError TTRunPreProgram(TTInstanceState& instance, Bytecode program, std::span<const int16_t> control_values,
                        TTGlyphElement& glyph) {
  std::ranges::transform(control_values, instance.control_values.begin(),
                         [&](int16_t value) { return instance.size.common.Scale(value); });
  // Twilight points and defaults from an earlier size must not leak into this one. Both are reset
  // before the run, since TTExecute starts from `defaults`.
  instance.twilight.ClearZone();
  instance.defaults = {};

  const TTError error = TTExecute(instance, TTProgramKind::ControlValue, program, glyph);
  // If the program sets the cut-in to 80, glyph programs start with 80; if it also sets this bit,
  // they start with the initial 68. After an error, the changes made up to then are handed on in
  // the same way.
  if (!(instance.graphics.instruction_control & TTGraphicsState::kKeepDefaults)) {
    instance.defaults = instance.graphics;
  }
  return error;
}

// Does not renew the allowance of work: call BeginGlyph before the first program of each glyph.
TTError TTRunGlyphProgram(TTInstanceState& instance, Bytecode program, TTGlyphElement& glyph,
                          TTReferences references) {
  return TTExecute(instance, TTProgramKind::Glyph, program, glyph, references);
}

}  // namespace qv::truetype
