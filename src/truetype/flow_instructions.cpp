// Stack indices, branches, definitions and calls.

#include <algorithm>
#include <optional>

#include "truetype/instructions.h"

namespace qv::truetype::instructions {
namespace {

/// Passes over instructions as far as the first for which `is_last(opcode)` holds, and over that one too.
/// False when the range ends first.
bool SkipThrough(TTLocalState& state, auto is_last) {
  Bytecode rest(state.next, state.end);
  size_t steps = 0;
  bool found = false;
  for (; !found && !rest.empty(); ++steps) {
    const uint8_t opcode = rest.front();
    // Inline data is passed over together with its opcode, so that a pushed byte that happens to
    // equal ENDF or EIF does not end the search.
    const std::optional<Bytecode> data = InlineData(opcode, rest.subspan(1));
    // An instruction whose data is cut short ends the search as not found, with `rest` still at
    // its opcode.
    if (!data) break;
    rest = {data->data() + data->size(), state.end};
    found = is_last(opcode);
  }
  // The instructions passed over are charged whether or not the search succeeds, so skipping
  // counts as work too.
  state.Charge(steps);
  state.next = rest.data();
  return found;
}

/// Skips to just after the EIF that closes the current branch, or after its ELSE when one is awaited.
TTError SkipBranch(TTLocalState& state, bool stop_at_else) {
  // The IF that was just run counts as the first level. In IF IF ELSE EIF EIF the inner ELSE is
  // met at level 2 and ignored, the first EIF lowers the level to 1, and the second ends the skip.
  int nesting = 1;
  const bool found = SkipThrough(state, [&](uint8_t opcode) {
    if (opcode == kIf) ++nesting;
    return opcode == kEndIf ? --nesting == 0 : opcode == kElse && nesting == 1 && stop_at_else;
  });
  return found ? TTError::None : TTError::MissingEndIf;
}

/// Skips the body of a definition and its ENDF.
std::optional<Bytecode> SkipDefinition(TTLocalState& state) {
  const uint8_t* const body = state.next;
  if (!SkipThrough(state, [](uint8_t opcode) { return opcode == kEndFunction; })) return std::nullopt;
  // ENDF is one byte, so the body stops one short of `next`. An empty body still has a non-null
  // pointer, which is how CallFunction tells it from a function that was never defined.
  return Bytecode(body, state.next - 1);
}

// The offset is popped even when the jump is not taken, so the stack ends up the same either way.
// Only jumps that are taken use up `jumps_left`, forward ones included.
TTError JumpIf(TTLocalState& state, bool taken) {
  const int32_t offset = state.Pop();
  if (!taken) return TTError::None;
  if (--state.jumps_left == 0) return TTError::RunsTooLong;

  // Offsets count from the jump's own opcode, one byte before `next`: an offset of 1 goes to the
  // following instruction. The sum is made in 64 bits, so no offset can overflow it. A target past
  // the end is cut to the end of the range, while one before the start is an error.
  const int64_t target = (state.next - 1 - state.range.data()) + int64_t{offset};
  if (target < 0) return TTError::JumpBeforeStart;
  state.next = state.range.data() + std::min<int64_t>(target, std::ssize(state.range));
  return TTError::None;
}

// `calls_left` bounds the nesting depth, not the number of calls: it is given back on a normal
// return. An error leaves it lowered. A count of zero or less runs nothing.
TTError Call(TTLocalState& state, Bytecode body, int32_t passes) {
  if (--state.calls_left == 0) return TTError::CallsTooDeep;
  for (; passes > 0; --passes) {
    if (const TTError error = TTRunRange(state, body); Failed(error)) return error;
    // Repeating costs a step of its own, so even an empty body cannot be looped for free: three
    // passes cost two steps here.
    if (passes > 1 && --state.steps_left < 0) return TTError::RunsTooLong;
  }
  ++state.calls_left;
  return TTError::None;
}

// A negative number from the stack arrives as a huge unsigned one, so a single comparison refuses
// it: -1 becomes 4294967295.
TTError CallFunction(TTLocalState& state, uint32_t function, int32_t passes) {
  if (function >= state.instance.functions.size()) return TTError::BadFunctionNumber;
  const Bytecode body = state.instance.functions[function];
  return body.data() ? Call(state, body, passes) : TTError::UndefinedFunction;
}

TTInstructionDefinition* FindDefinition(TTInstanceState& instance, uint32_t opcode) {
  for (auto& definition : instance.instruction_definitions.first(instance.instruction_definition_count)) {
    if (definition.opcode == opcode) return &definition;
  }
  return nullptr;
}

// The index itself must be popped first, as the depth is compared without it. Index 1 is the top
// element.
TTError CheckStackIndex(const TTLocalState& state, int32_t index) {
  if (index < 1) return TTError::BadStackIndex;
  return index > state.Depth() ? TTError::StackUnderflow : TTError::None;
}

}  // namespace

TTError CINDEX(TTLocalState& state, uint8_t) {
  const int32_t index = state.Pop();
  if (const TTError error = CheckStackIndex(state, index); Failed(error)) return error;
  state.Push(state.top[-index]);
  return TTError::None;
}

TTError MINDEX(TTLocalState& state, uint8_t) {
  const int32_t index = state.Pop();
  if (const TTError error = CheckStackIndex(state, index); Failed(error)) return error;
  state.Charge(index);
  const int32_t value = state.top[-index];
  // The elements above the chosen one move down by one; copying forwards is valid because the
  // destination starts before the source. With 5 6 7 8 on the stack, 8 on top, index 3 gives 5 7 8
  // 6.
  std::copy(state.top - index + 1, state.top, state.top - index);
  state.top[-1] = value;
  return TTError::None;
}

TTError IF(TTLocalState& state, uint8_t) {
  return state.Pop() != 0 ? TTError::None : SkipBranch(state, true);
}
// Running into ELSE normally means that the true branch has just finished, so everything up to the
// matching EIF is skipped.
TTError ELSE(TTLocalState& state, uint8_t) { return SkipBranch(state, false); }
TTError JMPR(TTLocalState& state, uint8_t) { return JumpIf(state, true); }
// The condition is popped as the argument is evaluated, before JumpIf pops the offset, so the
// condition must lie on top.
TTError JROT(TTLocalState& state, uint8_t) { return JumpIf(state, state.Pop() != 0); }
TTError JROF(TTLocalState& state, uint8_t) { return JumpIf(state, state.Pop() == 0); }

TTError FDEF(TTLocalState& state, uint8_t) {
  const uint32_t function = state.Pop();
  if (function >= state.instance.functions.size()) return TTError::BadFunctionNumber;
  if (state.program == TTProgramKind::Glyph) return TTError::FunctionDefinedInGlyph;

  const std::optional<Bytecode> body = SkipDefinition(state);
  if (!body) return TTError::MissingEndFunction;
  // The table holds a view of the program's bytes, not a copy, so they must outlive it. A later
  // definition of the same number replaces this one.
  state.instance.functions[function] = *body;
  return TTError::None;
}

TTError IDEF(TTLocalState& state, uint8_t) {
  const uint32_t opcode = state.Pop();
  if (state.program == TTProgramKind::Glyph) return TTError::InstructionDefinedInGlyph;
  if (opcode > UINT8_MAX) return TTError::BadOpcode;

  TTInstanceState& instance = state.instance;
  TTInstructionDefinition* definition = FindDefinition(instance, opcode);
  // A full table refuses only new opcodes; redefining a known one reuses its entry.
  if (!definition && instance.instruction_definition_count == instance.instruction_definitions.size()) {
    return TTError::TooManyInstructionDefinitions;
  }
  const std::optional<Bytecode> body = SkipDefinition(state);
  if (!body) return TTError::MissingEndFunction;
  // The entry is claimed only once the body is complete, so a missing ENDF leaves the count and
  // any earlier definition unchanged.
  if (!definition) definition = &instance.instruction_definitions[instance.instruction_definition_count++];
  *definition = {static_cast<uint8_t>(opcode), *body};
  return TTError::None;
}

TTError CALL(TTLocalState& state, uint8_t) { return CallFunction(state, state.Pop(), 1); }

TTError LOOPCALL(TTLocalState& state, uint8_t) {
  // The function number lies above the count, so the two pops need separate statements in this
  // order.
  const int32_t function = state.Pop();
  return CallFunction(state, function, state.Pop());
}

// Runs an opcode that IDEF defined, under the same depth limit as function calls.
TTError CallDefinedInstruction(TTLocalState& state, uint8_t opcode) {
  const TTInstructionDefinition* definition = FindDefinition(state.instance, opcode);
  return definition ? Call(state, definition->body, 1) : TTError::UndefinedInstruction;
}

}  // namespace qv::truetype::instructions
