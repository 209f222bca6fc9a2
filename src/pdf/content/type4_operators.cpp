/*
 * Implements the operators of calculator functions, which take their operands from the value stack
 * and leave their results there. The right-hand operand lies on top, so it is popped first.
 * Integers and reals remain distinct kinds: some operators keep the kind they are given, others,
 * such as Div and Sqrt, always push a real. Integer arithmetic is done in 64 bits and clamped, and
 * operands without a defined result raise an error.
 */
#include "pdf/content/type4_operators.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qv::pdf::content::type4_func_detail {
namespace {

using store::Value;
using store::ValueStack;

// The raw values count 65536ths: kHalfPi is 102943 / 65536, about 1.5708.
constexpr Fixed16_16 kRadiansPerDegree = Fixed16_16::FromRaw(1143);
constexpr Fixed16_16 kDegreesPerRadian = Fixed16_16::FromRaw(0x394BB8);
constexpr Fixed16_16 kHalfPi = Fixed16_16::FromRaw(102943);
constexpr Fixed16_16 kLnOf2 = Fixed16_16::FromRaw(0xB172);
constexpr Fixed16_16 kLog10Of2 = Fixed16_16::FromRaw(0x4D10);
constexpr int32_t kIntegerBits = 32;

void RequireDefined(const ValueStack& stack, bool defined) {
  if (!defined) ThrowError(stack.Context(), RuntimeCode::OperationFailed);
}

/// The entry that lies `depth` places below the top.
Value PeekFromTop(const ValueStack& stack, size_t depth) {
  RequireDefined(stack, depth < stack.Size());
  return stack.At(stack.Size() - 1 - depth);
}

// The span refers to the stack's own values, so that Exch and Roll reorder them in place.
std::span<Value> TopEntries(ValueStack& stack, size_t count) {
  RequireDefined(stack, count <= stack.Size());
  return stack.MutableValues().last(count);
}

// Callers compute in 64 bits, where no sum or product of two 32-bit integers overflows. INT32_MAX
// plus 1 thus stays INT32_MAX instead of wrapping.
void PushClamped(ValueStack& stack, int64_t integer) {
  stack.PushInteger(static_cast<int32_t>(std::clamp<int64_t>(integer, INT32_MIN, INT32_MAX)));
}

/// Two integers give an integer, anything else a real.
template <class Operation>
void Arithmetic(ValueStack& stack, Operation operation) {
  AppContext& ctx = stack.Context();
  const Value b = stack.Pop();
  const Value a = stack.Pop();
  if (a.IsInteger() && b.IsInteger()) {
    PushClamped(stack, operation(int64_t{a.AsInteger(ctx)}, int64_t{b.AsInteger(ctx)}));
  } else {
    stack.PushReal(operation(a.AsOperand(ctx), b.AsOperand(ctx)));
  }
}

// In 64 bits INT32_MIN divided by -1 is harmless and ends up clamped to INT32_MAX. Quotients are
// cut towards zero and a remainder takes the sign of the dividend: -5 and 3 give -1 and -2.
template <class Operation>
void IntegerDivision(ValueStack& stack, Operation operation) {
  const int64_t divisor = stack.PopInteger();
  const int64_t dividend = stack.PopInteger();
  RequireDefined(stack, divisor != 0);
  PushClamped(stack, operation(dividend, divisor));
}

void MakeWhole(ValueStack& stack, int32_t (Fixed16_16::*to_integer)() const) {
  // An integer is whole already and is left as it is, while a real remains a real.
  if (!stack.Top().IsInteger()) stack.PushReal(Fixed16_16::FromInt((stack.PopFixed().*to_integer)()));
}

// Scales the binary logarithm to another base: the decimal logarithm of 8 is 3 × 0.301, about
// 0.903.
void Logarithm(ValueStack& stack, Fixed16_16 logarithm_of_2) {
  const Fixed16_16 x = stack.PopFixed();
  RequireDefined(stack, x > 0_fx);
  stack.PushReal(FixedLog2(x) * logarithm_of_2);
}

/// On two booleans or on the bits of two integers.
template <class Operation>
void Logical(ValueStack& stack, Operation operation) {
  // The top entry alone decides the kind, and the one below is popped as the same kind.
  if (stack.Top().IsBoolean()) {
    const bool b = stack.PopBoolean();
    stack.PushBoolean(operation(stack.PopBoolean(), b));
  } else {
    const int32_t b = stack.PopInteger();
    stack.PushInteger(operation(stack.PopInteger(), b));
  }
}

/// A number in 48.16, where integers and reals compare exactly.
int64_t Widen(AppContext& ctx, Value number) {
  // The integer 40000 is beyond the range of 16.16 but widens without loss.
  return number.IsInteger() ? int64_t{number.AsInteger(ctx)} * Fixed16_16::kOneRaw : number.AsFixed(ctx).raw;
}

template <class Relation>
void Compare(ValueStack& stack, Relation relation) {
  const int64_t b = Widen(stack.Context(), stack.Pop());
  stack.PushBoolean(relation(Widen(stack.Context(), stack.Pop()), b));
}

bool PopAreEqual(ValueStack& stack) {
  AppContext& ctx = stack.Context();
  const Value b = stack.Pop();
  const Value a = stack.Pop();
  // A boolean and a number are merely unequal, so Eq and Ne raise no error for such a pair.
  if (a.IsBoolean() != b.IsBoolean()) return false;
  return a.IsBoolean() ? a.AsBoolean(ctx) == b.AsBoolean(ctx) : Widen(ctx, a) == Widen(ctx, b);
}

}  // namespace

void Abs(ValueStack& stack) {
  if (Widen(stack.Context(), stack.Top()) < 0) Neg(stack);
}

void Neg(ValueStack& stack) {
  if (stack.Top().IsInteger()) {
    // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX, also when Abs
    // comes here.
    PushClamped(stack, -int64_t{stack.PopInteger()});
  } else {
    stack.PushReal(-stack.PopFixed());
  }
}

void Add(ValueStack& stack) { Arithmetic(stack, std::plus()); }
void Mul(ValueStack& stack) { Arithmetic(stack, std::multiplies()); }

// Unlike Add and Mul this works on reals even for two integers: 1 and 2 give 0.5. A quotient that
// overflows raises instead of being clamped.
void Div(ValueStack& stack) {
  const Fixed16_16 divisor = stack.PopFixed();
  const Fixed16_16 dividend = stack.PopFixed();
  RequireDefined(stack, !FixedDivOverflows(dividend, divisor));
  stack.PushReal(dividend / divisor);
}

void Idiv(ValueStack& stack) { IntegerDivision(stack, std::divides()); }
void Mod(ValueStack& stack) { IntegerDivision(stack, std::modulus()); }

void Ceiling(ValueStack& stack) { MakeWhole(stack, &Fixed16_16::Ceil); }
void Floor(ValueStack& stack) { MakeWhole(stack, &Fixed16_16::Floor); }
void Round(ValueStack& stack) { MakeWhole(stack, &Fixed16_16::Round); }
void Truncate(ValueStack& stack) { MakeWhole(stack, &Fixed16_16::Truncate); }

void Cvi(ValueStack& stack) {
  if (!stack.Top().IsInteger()) stack.PushInteger(stack.PopFixed().Truncate());
}

void Cvr(ValueStack& stack) { stack.PushReal(stack.PopFixed()); }

void Sqrt(ValueStack& stack) {
  const Fixed16_16 x = stack.PopFixed();
  RequireDefined(stack, x >= 0_fx);
  stack.PushReal(FixedSqrt(x));
}

void Exp(ValueStack& stack) {
  const Fixed16_16 exponent = stack.PopFixed();
  const Fixed16_16 base = stack.PopFixed();
  // A negative base has a real power only for a whole exponent: -2 to the 3 is -8, but to the 0.5
  // is undefined.
  RequireDefined(stack, base >= 0_fx || exponent.Fraction() == 0_fx);
  stack.PushReal(FixedPow(base, exponent));
}

void Ln(ValueStack& stack) { Logarithm(stack, kLnOf2); }
void Log(ValueStack& stack) { Logarithm(stack, kLog10Of2); }

void Sin(ValueStack& stack) { stack.PushReal(FixedSin(stack.PopFixed() * kRadiansPerDegree)); }
// The cosine is the sine a quarter turn further on.
void Cos(ValueStack& stack) { stack.PushReal(FixedSin(stack.PopFixed() * kRadiansPerDegree + kHalfPi)); }

void Atan(ValueStack& stack) {
  const Fixed16_16 x = stack.PopFixed();
  const Fixed16_16 y = stack.PopFixed();
  RequireDefined(stack, x != 0_fx || y != 0_fx);
  const Fixed16_16 degrees =
      Fixed16_16::FromDouble(std::atan2(y.ToDouble(), x.ToDouble())) * kDegreesPerRadian;
  // Moves the result from -180..180 to a full turn from 0: for y = -1 and x = 0 the angle of -90
  // becomes 270.
  stack.PushReal(degrees < 0_fx ? degrees + 360_fx : degrees);
}

void And(ValueStack& stack) { Logical(stack, std::bit_and()); }
void Or(ValueStack& stack) { Logical(stack, std::bit_or()); }
void Xor(ValueStack& stack) { Logical(stack, std::bit_xor()); }

void Not(ValueStack& stack) {
  if (stack.Top().IsBoolean()) {
    stack.PushBoolean(!stack.PopBoolean());
  } else {
    stack.PushInteger(~stack.PopInteger());
  }
}

void Bitshift(ValueStack& stack) {
  // A shift of 32 already clears all the bits, and the limit keeps the shift below the width of
  // the 64-bit operand, beyond which it would be undefined.
  const int32_t shift = std::clamp(stack.PopInteger(), -kIntegerBits, kIntegerBits);
  // Going through an unsigned type makes a right shift fill with zeros: -1 shifted by -28 gives
  // 15.
  const uint64_t bits = static_cast<uint32_t>(stack.PopInteger());
  stack.PushInteger(static_cast<int32_t>(shift >= 0 ? bits << shift : bits >> -shift));
}

void Eq(ValueStack& stack) { stack.PushBoolean(PopAreEqual(stack)); }
void Ne(ValueStack& stack) { stack.PushBoolean(!PopAreEqual(stack)); }
void Ge(ValueStack& stack) { Compare(stack, std::greater_equal()); }
void Gt(ValueStack& stack) { Compare(stack, std::greater()); }
void Le(ValueStack& stack) { Compare(stack, std::less_equal()); }
void Lt(ValueStack& stack) { Compare(stack, std::less()); }

void Pop(ValueStack& stack) { stack.Pop(); }
void Exch(ValueStack& stack) { std::ranges::reverse(TopEntries(stack, 2)); }
void Dup(ValueStack& stack) { stack.Push(PeekFromTop(stack, 0)); }

void Copy(ValueStack& stack) {
  const int32_t count = stack.PopInteger();
  // The depth stays the same because each push moves the entries one place down: on 1 2 3 a count
  // of 2 pushes 2, then 3. A count of zero or less pushes nothing.
  for (int32_t i = 0; i < count; ++i) stack.Push(PeekFromTop(stack, count - 1));
}

void Index(ValueStack& stack) {
  const int32_t depth = stack.PopInteger();
  // Checked before the depth turns into an unsigned size; 0 copies the top entry, as Dup does.
  Require(stack.Context(), depth >= 0);
  stack.Push(PeekFromTop(stack, depth));
}

void Roll(ValueStack& stack) {
  const int64_t shift = stack.PopInteger();
  const int64_t count = stack.PopInteger();
  Require(stack.Context(), count > 0);
  const std::span<Value> entries = TopEntries(stack, count);
  // A positive shift brings entries from the top to the bottom of the group: 1 2 3 rolled by 1
  // becomes 3 1 2. The second remainder makes a negative shift positive: -1 of 3 counts as 2 and
  // gives 2 3 1.
  std::rotate(entries.begin(), entries.end() - (shift % count + count) % count, entries.end());
}

}  // namespace qv::pdf::content::type4_func_detail
