#pragma once

#include <cstdint>

#include "truetype/arithmetic.h"

namespace qv::truetype {

/// How the graphics state rounds distances. Rounding is symmetric about 0 and never changes a sign. The
/// engine compensation of every distance type is 0, so it does not appear.
class TTRoundState {
 public:
  enum class Mode : uint8_t { Grid, HalfGrid, DoubleGrid, DownToGrid, UpToGrid, Off, Super, Super45 };

  TTRoundState() = default;
  explicit TTRoundState(Mode mode) : mode_(mode) {}

  /// Super or Super45 rounding, with the period, phase and threshold that an operand selects.
  TTRoundState(Mode mode, int32_t selector);

  F26Dot6 Round(F26Dot6 distance) const;

 private:
  F26Dot6 RoundMagnitude(F26Dot6 magnitude) const;

  Mode mode_ = Mode::Grid;
  int32_t diagonal_period_ = 0;  ///< In 256ths of the unit of `period_`.
  F26Dot6 period_ = 0;
  F26Dot6 phase_ = 0;
  F26Dot6 threshold_ = 0;
};

}  // namespace qv::truetype
