#pragma once

#include "pdf/content/function.h"
#include "runtime/small_vector.h"

namespace qv::pdf::content {

/// Evaluates a function on samples where they lie, as 16.16 numbers or as bytes.
///
/// An evaluation reads `InputCount()` samples and writes `OutputCount()`; the steps are the distances between
/// them in bytes. Outputs may overlap inputs. It may yield, and raises only an abort and what a
/// calculator program raises.
class FunctionEvaluator {
 public:
  FunctionEvaluator(AppContext& ctx, const FunctionHandle& function);

  void Evaluate(Fixed16_16* outputs, ptrdiff_t output_step, const Fixed16_16* inputs, ptrdiff_t input_step);

  /// Bytes stand for 0..1.0, and results outside that are clamped.
  void Evaluate(uint8_t* outputs, ptrdiff_t output_step, const uint8_t* inputs, ptrdiff_t input_step);

  size_t InputCount() const { return inputs_.size(); }
  size_t OutputCount() const { return outputs_.size(); }

 private:
  static constexpr size_t kUsualComponents = 4;

  FunctionHandle function_;
  SmallVector<Fixed16_16, kUsualComponents> inputs_;
  SmallVector<Fixed16_16, kUsualComponents> outputs_;
};

}  // namespace qv::pdf::content
