/*
 * Gathers samples that lie some step apart into buffers of its own, runs the function on them and
 * scatters the results.
 */
#include "pdf/content/function_evaluator.h"

#include <cstring>

namespace qv::pdf::content {

// Fibers that share a function each need their own evaluator, since an evaluation may yield while
// these buffers are in use.
FunctionEvaluator::FunctionEvaluator(AppContext& ctx, const FunctionHandle& function)
    : function_(function), inputs_(ctx, function->InputCount()), outputs_(ctx, function->OutputCount()) {}

void FunctionEvaluator::Evaluate(Fixed16_16* outputs, ptrdiff_t output_step, const Fixed16_16* inputs,
                                 ptrdiff_t input_step) {
  const auto* source = reinterpret_cast<const std::byte*>(inputs);
  auto* destination = reinterpret_cast<std::byte*>(outputs);
  for (ptrdiff_t i = 0; i < std::ssize(inputs_); ++i) {
    // Steps count bytes and may leave a sample misaligned, so it is copied rather than
    // dereferenced.
    std::memcpy(&inputs_[i], source + i * input_step, sizeof(Fixed16_16));
  }
  // All inputs have been gathered by now, so writing the outputs may overwrite them.
  function_->Evaluate(outputs_.Span(), inputs_.Span(), Binding::Fixed);
  for (ptrdiff_t i = 0; i < std::ssize(outputs_); ++i) {
    std::memcpy(destination + i * output_step, &outputs_[i], sizeof(Fixed16_16));
  }
}

void FunctionEvaluator::Evaluate(uint8_t* outputs, ptrdiff_t output_step, const uint8_t* inputs,
                                 ptrdiff_t input_step) {
  for (ptrdiff_t i = 0; i < std::ssize(inputs_); ++i) inputs_[i] = FixedFromByte(inputs[i * input_step]);
  function_->Evaluate(outputs_.Span(), inputs_.Span(), Binding::Byte);
  // A result of 1.5 becomes 255, and one of -0.25 becomes 0.
  for (ptrdiff_t i = 0; i < std::ssize(outputs_); ++i)
    outputs[i * output_step] = ByteFromFixed(ClampToUnit(outputs_[i]));
}

}  // namespace qv::pdf::content
