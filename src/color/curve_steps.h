// The steps of a transform that follow a tone curve or its inverse, and the clamp to 0..1.0.
#pragma once

#include <cstddef>

#include "color/icc_tags.h"
#include "color/step_chain.h"

namespace qv::color::color_detail {

enum class CurveSense : uint8_t { AsStored, Inverted };

/// Appends a tone curve, or its inverse, for one channel. Malformed when the parameters do not allow that.
void MakeCurveStep(StepChain& chain, CurveSense sense, const ICCTagTRC& curve, size_t channel);

/// Limits the first three channels to 0..1.0.
class ICCStepClamp final : public ICCEngineStep {
 public:
  ICCStepClamp() : ICCEngineStep(Kind::PerChannel) {}

  void Evaluate(ChannelValues& values) const override;
};

}  // namespace qv::color::color_detail
