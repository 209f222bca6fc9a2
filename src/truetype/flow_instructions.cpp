// Inline data, branches, definitions and calls.

#include <algorithm>
#include <optional>

#include "truetype/instructions.h"

namespace qv::truetype::instructions {
namespace {

/// How many values a push instruction carries, reading its count byte if it has one. Empty when the count or
/// the values would lie beyond the range.
std::optional<ptrdiff_t> ReadPushCount(TTLocalState& state, uint8_t opcode, ptrdiff_t value_size) {
  ptrdiff_t count = (opcode & 7) + 1;
  if (opcode < kPushBytes) {
    if (state.next == state.end) return std::nullopt;
    count = *state.next++;
    state.Charge(count);
  }
  if (count * value_size > state.end - state.next) return std::nullopt;
  return count;
}

/// Passes over the next instruction and gives its opcode; empty when the range ends first.
std::optional<uint8_t> SkipInstruction(TTLocalState& state) {
  if (state.next == state.end) return std::nullopt;
  state.Charge(1);
  const uint8_t opcode = *state.next++;
  if (opcode == kPushManyBytes || opcode == kPushManyWords || (opcode >= kPushBytes && opcode <= kLastPush)) {
    const ptrdiff_t value_size = opcode == kPushManyWords || opcode >= kPushWords ? 2 : 1;
    const std::optional<ptrdiff_t> count = ReadPushCount(state, opcode, value_size);
    if (!count) return std::nullopt;
    state.next += *count * value_size;
  }
  return opcode;
}

/// Skips to just after the EIF that closes the current branch, or after its ELSE when one is awaited.
TTError SkipBranch(TTLocalState& state, bool stop_at_else) {
  int nesting = 1;
  while (const std::optional<uint8_t> opcode = SkipInstruction(state)) {
    if (*opcode == kIf) ++nesting;
    if (*opcode == kEndIf && --nesting == 0) return TTError::None;
    if (*opcode == kElse && nesting == 1 && stop_at_else) return TTError::None;
  }
  return TTError::MissingEndIf;
}

/// Skips the body of a definition and its ENDF.
std::optional<Bytecode> SkipDefinition(TTLocalState& state) {
  const uint8_t* const body = state.next;
  while (const std::optional<uint8_t> opcode = SkipInstruction(state)) {
    if (*opcode == kEndFunction) return Bytecode(body, state.next - 1);
  }
  return std::nullopt;
}

TTError JumpIf(TTLocalState& state, bool taken) {
  const int32_t offset = state.Pop();
  if (!taken) return TTError::None;
  if (--state.jumps_left == 0) return TTError::RunsTooLong;

  const int64_t target = (state.next - 1 - state.range.data()) + int64_t{offset};
  if (target < 0) return TTError::JumpBeforeStart;
  state.next = state.range.data() + std::min<int64_t>(target, std::ssize(state.range));
  return TTError::None;
}

TTError Call(TTLocalState& state, Bytecode body, int32_t passes) {
  if (--state.calls_left == 0) return TTError::CallsTooDeep;
  for (; passes > 0; --passes) {
    if (const TTError error = TTRunRange(state, body); Failed(error)) return error;
    if (passes > 1 && --state.steps_left < 0) return TTError::RunsTooLong;
  }
  ++state.calls_left;
  return TTError::None;
}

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

TTError CheckStackIndex(const TTLocalState& state, int32_t index) {
  if (index < 1) return TTError::BadStackIndex;
  return index > state.Depth() ? TTError::StackUnderflow : TTError::None;
}

}  // namespace

TTError PUSHB(TTLocalState& state, uint8_t opcode) {
  const std::optional<ptrdiff_t> count = ReadPushCount(state, opcode, 1);
  if (!count) return TTError::UndefinedInstruction;
  if (*count > state.Room()) return TTError::StackOverflow;
  for (ptrdiff_t left = *count; left > 0; --left) state.Push(*state.next++);
  return TTError::None;
}

TTError PUSHW(TTLocalState& state, uint8_t opcode) {
  const std::optional<ptrdiff_t> count = ReadPushCount(state, opcode, 2);
  if (!count) return TTError::UndefinedInstruction;
  if (*count > state.Room()) return TTError::StackOverflow;
  for (ptrdiff_t left = *count; left > 0; --left, state.next += 2) {
    state.Push(static_cast<int16_t>(state.next[0] << 8 | state.next[1]));
  }
  return TTError::None;
}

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
  std::copy(state.top - index + 1, state.top, state.top - index);
  state.top[-1] = value;
  return TTError::None;
}

TTError IF(TTLocalState& state, uint8_t) {
  return state.Pop() != 0 ? TTError::None : SkipBranch(state, true);
}
TTError ELSE(TTLocalState& state, uint8_t) { return SkipBranch(state, false); }
TTError JMPR(TTLocalState& state, uint8_t) { return JumpIf(state, true); }
TTError JROT(TTLocalState& state, uint8_t) { return JumpIf(state, state.Pop() != 0); }
TTError JROF(TTLocalState& state, uint8_t) { return JumpIf(state, state.Pop() == 0); }

TTError FDEF(TTLocalState& state, uint8_t) {
  const uint32_t function = state.Pop();
  if (function >= state.instance.functions.size()) return TTError::BadFunctionNumber;
  if (state.program == TTProgramKind::Glyph) return TTError::FunctionDefinedInGlyph;

  const std::optional<Bytecode> body = SkipDefinition(state);
  if (!body) return TTError::MissingEndFunction;
  state.instance.functions[function] = *body;
  return TTError::None;
}

TTError IDEF(TTLocalState& state, uint8_t) {
  const uint32_t opcode = state.Pop();
  if (state.program == TTProgramKind::Glyph) return TTError::InstructionDefinedInGlyph;
  if (opcode > UINT8_MAX) return TTError::BadOpcode;

  TTInstanceState& instance = state.instance;
  TTInstructionDefinition* definition = FindDefinition(instance, opcode);
  if (!definition && instance.instruction_definition_count == instance.instruction_definitions.size()) {
    return TTError::TooManyInstructionDefinitions;
  }
  const std::optional<Bytecode> body = SkipDefinition(state);
  if (!body) return TTError::MissingEndFunction;
  if (!definition) definition = &instance.instruction_definitions[instance.instruction_definition_count++];
  *definition = {static_cast<uint8_t>(opcode), *body};
  return TTError::None;
}

TTError CALL(TTLocalState& state, uint8_t) { return CallFunction(state, state.Pop(), 1); }

TTError LOOPCALL(TTLocalState& state, uint8_t) {
  const int32_t function = state.Pop();
  return CallFunction(state, function, state.Pop());
}

TTError CallDefinedInstruction(TTLocalState& state, uint8_t opcode) {
  const TTInstructionDefinition* definition = FindDefinition(state.instance, opcode);
  return definition ? Call(state, definition->body, 1) : TTError::UndefinedInstruction;
}

}  // namespace qv::truetype::instructions
