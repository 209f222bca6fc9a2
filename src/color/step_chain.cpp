/*
 * Grows a chain by folding a new matrix into one already at its end, and applies matrices to
 * colours.
 */
#include "color/step_chain.h"

#include <algorithm>

namespace qv::color::color_detail {

void StepChain::AppendStep(const StepRef& step) {
  if (!step->IsIdentity()) steps_.PushBack(step);
}

void StepChain::AppendMatrix(const ColorMatrix& matrix) {
  std::optional<ColorMatrix> merged;
  if (!steps_.empty() && steps_.Back()->GetKind() == ICCEngineStep::Kind::Matrix) {
    merged = Product(matrix, ICCStepMatrix3by4::MatrixOf(steps_.Back()));
  }
  // A product equal to the identity is then dropped by AppendStep, so both matrices vanish;
  // without a product, both stay.
  if (merged) steps_.PopBack();
  Append<ICCStepMatrix3by4>(merged.value_or(matrix));
}

void ICCStepMatrix3by4::Evaluate(ChannelValues& values) const {
  const Tristimulus result = matrix_.Apply(FirstThree(values));
  for (size_t i = 0; i < result.size(); ++i) values[i] = std::max(result[i], 0_fx);
}

}  // namespace qv::color::color_detail
