#pragma once

#include <array>
#include <cstdint>

#include "color/lanes.h"
#include "color/step_chain.h"

namespace qv::color::color_detail {

/// The destination half of a display, prepared for rows: its matrix, and its tone curve as a byte for
/// every 16.16 amount of light.
class DisplayEncoder final : public RefCounted {
 public:
  explicit DisplayEncoder(const ColorMatrix& matrix) : matrix_(matrix) {}

  /// From the connection space to linear red, green and blue.
  const ColorMatrix& Matrix() const { return matrix_; }

  /// Writes the three bytes for linear red, green and blue.
  void Encode(uint8_t* pixel, Lanes light) const {
    constexpr Lanes kBright = Lanes{} + static_cast<float>(Fixed16_16::kOneRaw);
    light = AtLeastZero(light * kBright);
    light = light < kBright ? light : kBright;
    const auto index = __builtin_convertvector(light, IntegerLanes);
    for (size_t i = 0; i < 3; ++i) pixel[i] = levels_[static_cast<uint32_t>(index[i])];
  }

 private:
  friend SharedRef<DisplayEncoder> MakeDisplayEncoder(AppContext& ctx, StepSpan half);

  ColorMatrix matrix_;
  std::array<uint8_t, Fixed16_16::kOneRaw + 1> levels_;
};

/// Null unless the steps are a matrix and then one tone curve for all three channels.
SharedRef<DisplayEncoder> MakeDisplayEncoder(AppContext& ctx, StepSpan half);

}  // namespace qv::color::color_detail
