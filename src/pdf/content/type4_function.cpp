#include "pdf/content/type4_function.h"

#include "pdf/content/interval.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::content {

Type4Function::Type4Function(AppContext& ctx, const store::Dictionary& stream)
    : Function(CountIntervals(ctx, stream.GetArray("Domain")), CountIntervals(ctx, stream.GetArray("Range"))),
      heap_(ctx),
      stack_(ctx, heap_),
      program_(Type4Program::Compile(ctx, data_io::OpenStreamData(stream), heap_)) {}

void Type4Function::Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding) {
  // A program may leave more than its results behind, and so may an error.
  stack_.Clear();
  for (const Fixed16_16 input : inputs) stack_.PushReal(input);
  program_.Execute(stack_);
  for (auto output = outputs.rbegin(); output != outputs.rend(); ++output) *output = stack_.PopFixed();
}

}  // namespace qv::pdf::content
