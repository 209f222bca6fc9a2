/*
 * Runs a compiled calculator program on a fresh stack for each evaluation. The inputs are pushed
 * in order, so the last lies on top, and the outputs are popped from the last to the first.
 */
#include "pdf/content/type4_function.h"

#include "pdf/content/interval.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::content {

// Compiling uses heap_, which therefore has to be declared before program_.
Type4Function::Type4Function(AppContext& ctx, const store::Dictionary& stream)
    : Function(CountIntervals(ctx, stream.GetArray("Domain")), CountIntervals(ctx, stream.GetArray("Range"))),
      heap_(ctx),
      program_(Type4Program::Compile(ctx, data_io::OpenStreamData(stream), heap_)) {}

void Type4Function::Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding) {
  store::ValueStack stack(heap_.Context(), heap_);
  for (const Fixed16_16 input : inputs) stack.PushReal(input);
  program_.Execute(stack, pacer_);
  for (auto output = outputs.rbegin(); output != outputs.rend(); ++output) *output = stack.PopFixed();
}

}  // namespace qv::pdf::content
