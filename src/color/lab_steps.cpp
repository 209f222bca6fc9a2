/*
 * Wraps the Lab conversions as chain steps bound to a white, which is checked once on construction
 * so that Evaluate can multiply or divide by it without a test.
 */
#include "color/lab_steps.h"

#include <algorithm>

#include "color/lab.h"
#include "runtime/errors.h"

namespace qv::color::color_detail {
namespace {

const Tristimulus& CheckedWhite(AppContext& ctx, const Tristimulus& white) {
  // A white of 0 would break the divisions in ICCStepXYZToLab.
  for (const Fixed16_16 value : white) Require(ctx, value > 0_fx && value < 2_fx);
  return white;
}

}  // namespace

ICCStepLabToXYZ::ICCStepLabToXYZ(AppContext& ctx, const Tristimulus& white)
    : ICCEngineStep(Kind::LabToXYZ), white_(CheckedWhite(ctx, white)) {}

void ICCStepLabToXYZ::Evaluate(ChannelValues& values) const {
  const Tristimulus xyz = RelativeXYZFromLab(FirstThree(values));
  for (size_t i = 0; i < xyz.size(); ++i) values[i] = xyz[i] * white_[i];
}

ICCStepXYZToLab::ICCStepXYZToLab(AppContext& ctx, const Tristimulus& white)
    : ICCEngineStep(Kind::Other), white_(CheckedWhite(ctx, white)) {}

void ICCStepXYZToLab::Evaluate(ChannelValues& values) const {
  // Division by the white turns it into (1, 1, 1), which encodes as L* 100 with neutral chroma.
  const Tristimulus lab =
      LabFromRelativeXYZ({values[0] / white_[0], values[1] / white_[1], values[2] / white_[2]});
  std::copy(lab.begin(), lab.end(), values.begin());
}

}  // namespace qv::color::color_detail
