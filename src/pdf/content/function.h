// PDF functions, maps from m numbers to n for tint transforms and shadings, and how one is made.
#pragma once

#include <span>

#include "data_io/yield_pacer.h"
#include "pdf/store/object.h"
#include "runtime/fixed.h"
#include "runtime/shared_ref.h"

namespace qv::pdf::content {

/// What a caller's numbers stand for: themselves, or bytes that span 0..1.0.
enum class Binding { Fixed, Byte };

/// A PDF function: a map from m numbers to n numbers, for tint transforms and shadings.
///
/// Everything is read when the function is made, so evaluating never touches the document. It does yield now
/// and then, since a file can make it as dear as it likes, and fibers may share a function. Callers go
/// through a `FunctionEvaluator` of their own, after checking the two counts against what they expect.
class Function : public RefCounted {
 public:
  size_t InputCount() const { return input_count_; }
  size_t OutputCount() const { return output_count_; }

  /// The spans have exactly the function's counts. Only calculator programs raise, an abort apart.
  virtual void Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs,
                        Binding binding) = 0;

 protected:
  /// A step is about one arithmetic operation.
  static constexpr size_t kStepsPerYield = 1 << 15;

  Function() = default;
  Function(size_t input_count, size_t output_count)
      : input_count_(input_count), output_count_(output_count) {}

  size_t input_count_ = 0;
  size_t output_count_ = 0;
  data_io::YieldPacer pacer_{kStepsPerYield};
};

using FunctionHandle = SharedRef<Function>;

/// Builds a function of type 0, 2, 3 or 4 from its dictionary or stream. `depth` counts the stitching
/// functions around it. Raises `Malformed`, and what the stream's filters raise.
FunctionHandle MakeFunction(AppContext& ctx, const store::Dictionary& dictionary, int depth = 0);

/// The function that a tint transform named Identity stands for.
FunctionHandle MakeIdentityFunction(AppContext& ctx, size_t component_count);

}  // namespace qv::pdf::content
