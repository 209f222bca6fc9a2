/*
 * Rounds 26.6 distances by a mode of the graphics state. The selector constructor unpacks an
 * operand into the period, phase and threshold that the Super modes work with. Round takes off the
 * sign, has RoundMagnitude treat the rest, and puts the sign back.
 */
#include "truetype/round_state.h"

namespace qv::truetype {

TTRoundState::TTRoundState(Mode mode, int32_t selector) : mode_(mode) {
  // Half, one and two grid steps, and a reserved value. A diagonal step is half the square root of 2.
  constexpr F26Dot6 kPeriods[] = {32, 64, 128, 999};
  constexpr int32_t kDiagonalPeriods[] = {5795, 11591, 23182, 999};
  const int period = (selector >> 6) & 3;
  const int phase_quarters = (selector >> 4) & 3;
  const int threshold = selector & 15;

  diagonal_period_ = kDiagonalPeriods[period];
  period_ = mode == Mode::Super45 ? (diagonal_period_ + 128) >> 8 : kPeriods[period];
  phase_ = (phase_quarters * period_ + 2) >> 2;
  // Selector 0x48 gives period 64, phase 0 and threshold (64 * 4 + 4) >> 3 = 32, which is rounding
  // to the nearest pixel.
  threshold_ = threshold == 0 ? period_ - 1 : (period_ * (threshold - 4) + 4) >> 3;
}

F26Dot6 TTRoundState::Round(F26Dot6 distance) const {
  F26Dot6 rounded = RoundMagnitude(distance < 0 ? WrappingNeg(distance) : distance);
  // A magnitude pushed below 0 would flip the sign, so it becomes the smallest position that is
  // not negative.
  if (rounded < 0 && distance != 0) rounded = mode_ == Mode::HalfGrid ? kPixel / 2 : phase_;
  return distance < 0 ? -rounded : rounded;
}

F26Dot6 TTRoundState::RoundMagnitude(F26Dot6 magnitude) const {
  switch (mode_) {
    case Mode::Grid: return RoundToPixel(magnitude);
    case Mode::HalfGrid: return FloorToPixel(magnitude) + kPixel / 2;
    case Mode::DoubleGrid: return WrappingAdd(magnitude, kPixel / 4) & -(kPixel / 2);
    case Mode::DownToGrid: return FloorToPixel(magnitude);
    case Mode::UpToGrid: return CeilToPixel(magnitude);
    case Mode::Off: break;
    case Mode::Super: return WrappingAdd(WrappingAdd(magnitude, threshold_ - phase_) & -period_, phase_);
    case Mode::Super45: {
      const auto shifted = static_cast<int16_t>(WrappingAdd(magnitude, threshold_ - phase_));
      // A diagonal step is no power of two, so a mask cannot floor it. Counted in steps, a shifted
      // 100 at period 11591 is 141, floors to 128, and scales back to about 91.
      const auto periods = static_cast<int16_t>(shifted * kUnit / diagonal_period_);
      return TTMul2Dot14(FloorToPixel(periods), diagonal_period_) + phase_;
    }
  }
  return magnitude;
}

}  // namespace qv::truetype
