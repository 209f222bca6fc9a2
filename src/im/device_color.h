#pragma once

#include <array>
#include <cstdint>

#include "color/signal_traits.h"
#include "im/plane.h"
#include "runtime/fixed.h"

namespace qv::im {

/// An opaque colour of the display.
struct DeviceColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  /// From components that are held to 0..1.
  static constexpr DeviceColor FromFixed(Fixed16_16 red, Fixed16_16 green, Fixed16_16 blue) {
    return {ByteFromFixed(ClampToUnit(red)), ByteFromFixed(ClampToUnit(green)),
            ByteFromFixed(ClampToUnit(blue))};
  }

  /// A pixel of a colour plane, which may be a replicated channel.
  static DeviceColor At(const PlaneDescriptor& plane, int32_t x, int32_t y) {
    const uint8_t* red = plane.At(x, y);
    const ptrdiff_t step = plane.layout.channels < kRGBChannels ? 0 : plane.layout.step;
    return {red[0], red[step], red[2 * step]};
  }

  friend constexpr bool operator==(DeviceColor, DeviceColor) = default;
};

inline constexpr DeviceColor kWhite{kFullSample, kFullSample, kFullSample};

/// A colour plane that is one LERGB pixel everywhere.
class SolidColorPlane {
 public:
  explicit SolidColorPlane(DeviceColor color) : pixel_{color.blue, color.green, color.red} {}
  SolidColorPlane(const SolidColorPlane&) = delete;
  SolidColorPlane& operator=(const SolidColorPlane&) = delete;

  const PlaneDescriptor& Plane() const { return plane_; }

 private:
  std::array<uint8_t, kRGBChannels> pixel_;
  PlaneDescriptor plane_{pixel_.data(), 0, 0, LERGBLayout(0)};
};

}  // namespace qv::im
