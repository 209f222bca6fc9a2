#pragma once

#include "color/step_chain.h"

// Both steps raise Malformed unless X, Y and Z of their white are above 0 and below 2.

namespace qv::color::color_detail {

class ICCStepLabToXYZ final : public ICCEngineStep {
 public:
  ICCStepLabToXYZ(AppContext& ctx, const Tristimulus& white);

  const Tristimulus& White() const { return white_; }
  void Evaluate(ChannelValues& values) const override;

 private:
  Tristimulus white_;
};

class ICCStepXYZToLab final : public ICCEngineStep {
 public:
  ICCStepXYZToLab(AppContext& ctx, const Tristimulus& white);

  void Evaluate(ChannelValues& values) const override;

 private:
  Tristimulus white_;
};

}  // namespace qv::color::color_detail
