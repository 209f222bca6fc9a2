#pragma once

#include "data_io/data_block_stream.h"
#include "data_io/yield_pacer.h"
#include "pdf/content/type4_operators.h"

namespace qv::pdf::content {

struct Type4Op;

/// A compiled procedure of a calculator function. It lives in the heap that it was compiled into.
class Type4Program {
 public:
  /// The procedure that does nothing.
  Type4Program() = default;

  /// Compiles the first procedure of a stream, and reads no further. Raises `Malformed` for bad syntax, and
  /// `OperationFailed` for a number or an operator outside all braces.
  static Type4Program Compile(AppContext& ctx, const data_io::StreamRef& source, TransientHeap& heap);

  /// Raises what the operators raise, `OperationFailed` on meeting a procedure that no `if` or `ifelse` has
  /// claimed, and `StackExhausted`.
  void Execute(store::ValueStack& stack, data_io::YieldPacer& pacer) const;

 private:
  friend class Type4FunctionParser;

  Type4Program(const Type4Op* first, size_t size) : first_(first), size_(size) {}

  const Type4Op* first_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qv::pdf::content
