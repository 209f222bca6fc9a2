// Planes: where the 8-bit samples of one kind lie in memory and on the device, and sets of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "runtime/geometry.h"

namespace qv::im {

/// A column beyond every real one: where a run that never ends, ends.
inline constexpr int32_t kEndOfRow = std::numeric_limits<int32_t>::max();

/// The sample for full coverage, opacity or intensity; 0 is none.
inline constexpr uint8_t kFullSample = 255;

/// The channel count of a plane whose one byte serves for any number of channels.
inline constexpr int32_t kReplicatedChannel = -1;

inline constexpr int32_t kRGBChannels = 3;

/// Where the 8-bit samples of a plane lie. All distances are in bytes, and 0 repeats the same sample.
struct PlaneLayout {
  int32_t channels = kReplicatedChannel;
  ptrdiff_t first = 0;  ///< From a pixel's address to its channel 0.
  ptrdiff_t step = 0;   ///< From one channel to the next; may be negative.
  ptrdiff_t pixel_stride = 0;
  ptrdiff_t row_stride = 0;

  constexpr int32_t StoredChannels() const { return channels == kReplicatedChannel ? 1 : channels; }
  constexpr bool IsConstant() const { return pixel_stride == 0 && row_stride == 0; }

  /// Whether a row is a packed array of LERGB pixels.
  constexpr bool IsLERGB() const {
    return pixel_stride == kRGBChannels && step == -1 && channels == kRGBChannels;
  }

  /// Whether a row is a packed array of one byte for each pixel.
  constexpr bool IsMask() const { return pixel_stride == 1 && StoredChannels() == 1; }

  friend constexpr bool operator==(const PlaneLayout&, const PlaneLayout&) = default;
};

/// LERGB, "little-endian RGB": the colour layout of pages and of the window, an RGB pixel read as a
/// little-endian 24-bit number 0xRRGGBB. Red is channel 0, and memory holds blue, green, red.
constexpr PlaneLayout LERGBLayout(ptrdiff_t pixel_stride = kRGBChannels, ptrdiff_t row_stride = 0) {
  return {kRGBChannels, kRGBChannels - 1, -1, pixel_stride, row_stride};
}

/// One byte for each pixel, side by side: coverage, or a mask.
constexpr PlaneLayout MaskLayout(ptrdiff_t row_stride = 0) {
  return {kReplicatedChannel, 0, 0, 1, row_stride};
}

/// A plane of samples placed in device space. It does not own them.
struct PlaneDescriptor {
  uint8_t* data = nullptr;  ///< The pixel at the origin.
  int32_t origin_x = 0;
  int32_t origin_y = 0;
  PlaneLayout layout;

  /// The address of channel 0 of a pixel.
  uint8_t* At(int32_t x, int32_t y) const {
    return data + (layout.row_stride * (ptrdiff_t{y} - origin_y) +
                   layout.pixel_stride * (ptrdiff_t{x} - origin_x) + layout.first);
  }

  /// The lowest address of a pixel of an LERGB plane.
  uint8_t* LERGBPixelAt(int32_t x, int32_t y) const { return At(x, y) - (kRGBChannels - 1); }

  /// One channel as a plane of its own, which serves for any number of channels.
  PlaneDescriptor Channel(int32_t channel) const {
    PlaneDescriptor plane = *this;
    plane.layout.first += channel * layout.step;
    plane.layout.channels = kReplicatedChannel;
    plane.layout.step = 0;
    return plane;
  }
};

/// The planes that are 255 and 0 everywhere. Compositions know these two by their address and take short cuts
/// on them; a copy, or any other constant plane, is an ordinary plane.
extern const PlaneDescriptor kFullPlane;
extern const PlaneDescriptor kEmptyPlane;

/// The three planes of a picture; null where it has none. An absent plane is neither full nor empty.
struct PlaneSet {
  const PlaneDescriptor* shape = nullptr;    ///< How much of each pixel the object covers.
  const PlaneDescriptor* opacity = nullptr;  ///< The shape, times the object's own transparency.
  const PlaneDescriptor* color = nullptr;    ///< Premultiplied by the opacity.

  // What a reader gets where a plane is absent: shape and opacity stand in for each other, and a picture with
  // neither is opaque; one without colour is black.
  const PlaneDescriptor& Shape() const { return shape ? *shape : Opacity(); }
  const PlaneDescriptor& Opacity() const { return opacity ? *opacity : shape ? *shape : kFullPlane; }
  const PlaneDescriptor& Color() const { return color ? *color : kEmptyPlane; }
};

/// Everything covered and opaque, with no colour.
inline constexpr PlaneSet kFullPlanes{&kFullPlane, &kFullPlane, nullptr};

/// Nothing at all.
inline constexpr PlaneSet kEmptyPlanes{&kEmptyPlane, &kEmptyPlane, &kEmptyPlane};

/// The columns [x0, x1) of row y.
struct PixelRun {
  int32_t y;
  int32_t x0;
  int32_t x1;

  ptrdiff_t Length() const { return ptrdiff_t{x1} - x0; }
};

}  // namespace qv::im
