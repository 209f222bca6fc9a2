#pragma once

#include <span>

#include "pdf/store/value.h"
#include "runtime/small_vector.h"

namespace qv::pdf::store {

/// Where a parser gathers its values: the operands of an operator, or the elements of a collection.
///
/// Asking for a value that is not there, or is of another type, raises `Malformed`.
class ValueStack {
 public:
  /// Parsers put the names, strings and collections behind the values into `heap`.
  ValueStack(AppContext& ctx, TransientHeap& heap) : ctx_(ctx), heap_(heap), values_(ctx) {}

  AppContext& Context() const { return ctx_; }
  TransientHeap& Heap() const { return heap_; }

  size_t Size() const { return values_.size(); }
  bool IsEmpty() const { return values_.empty(); }
  /// From the bottom to the top; valid until the next push.
  std::span<const Value> Values() const { return values_.Span(); }
  std::span<Value> MutableValues() { return values_.Span(); }

  /// Counts from the bottom.
  Value At(size_t index) const {
    Require(ctx_, index < Size());
    return values_[index];
  }
  Value Top() const { return At(Size() - 1); }

  void Push(Value value) { values_.PushBack(value); }
  void PushBoolean(bool value) { Push(Value::MakeBoolean(value)); }
  void PushInteger(int32_t value) { Push(Value::MakeInteger(value)); }
  void PushReal(Fixed16_16 value) { Push(Value::MakeReal(value)); }

  Value Pop() {
    const Value top = Top();
    values_.PopBack();
    return top;
  }
  bool PopBoolean() { return Pop().AsBoolean(ctx_); }
  int32_t PopInteger() { return Pop().AsInteger(ctx_); }
  Fixed16_16 PopFixed() { return Pop().AsOperand(ctx_); }
  WideFixed PopWide() { return Pop().AsWide(ctx_); }

  void Clear() { values_.Clear(); }

 private:
  static constexpr size_t kInlineValues = 32;

  AppContext& ctx_;
  TransientHeap& heap_;
  SmallVector<Value, kInlineValues> values_;
};

}  // namespace qv::pdf::store
