/*
 * Raises its one input to the exponent and uses the power to go from C0 to C1 in each output. A
 * missing C0 or C1 stands for the single value 0 or 1, so the other may then hold one number only.
 */
#include "pdf/content/type2_function.h"

namespace qv::pdf::content {

Type2Function::Type2Function(AppContext& ctx, const store::Dictionary& dictionary)
    : ctx_(ctx), exponent_(dictionary.GetFixed("N")), range_(ReadRange(ctx, dictionary)), ends_(ctx) {
  const Optional<store::Array> c0 = dictionary.GetOptionalArray("C0");
  const Optional<store::Array> c1 = dictionary.GetOptionalArray("C1");
  input_count_ = ReadDomain(ctx, dictionary).size();
  output_count_ = c0 ? c0->Size() : 1;
  Require(ctx, input_count_ == 1 && output_count_ == (c1 ? c1->Size() : 1));
  // Surplus intervals are ignored, but with too few Evaluate would index past the end.
  Require(ctx, range_.empty() || range_.size() >= output_count_);

  ends_.Resize(output_count_);
  for (size_t i = 0; i < output_count_; ++i)
    ends_[i] = {c0 ? c0->GetFixed(i) : 0_fx, c1 ? c1->GetFixed(i) : 1_fx};
}

void Type2Function::Evaluate(std::span<Fixed16_16> outputs, std::span<const Fixed16_16> inputs, Binding) {
  // The power of a negative number is multiplied out.
  if (inputs[0] < 0_fx) pacer_.Step(ctx_, Abs(exponent_).Ceil());
  const Fixed16_16 power = FixedPow(inputs[0], exponent_);
  for (size_t i = 0; i < outputs.size(); ++i) {
    // With C0 0.2, C1 1 and N 2, an input of 0.5 gives the power 0.25 and the value 0.4.
    const Fixed16_16 value = ends_[i].At(power);
    outputs[i] = range_.empty() ? value : range_[i].Clip(value);
  }
}

}  // namespace qv::pdf::content
