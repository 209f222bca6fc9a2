// Pixel buffers: which planes of shape, opacity and colour one holds, and the storage for them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "im/plane.h"
#include "runtime/app_context.h"
#include "runtime/memory_buffer.h"
#include "runtime/transient_heap.h"

namespace qv::im {

enum class ShapeMode : uint8_t { Absent, Full, OneChannel, PerChannel };
enum class OpacityMode : uint8_t { Absent, Full, SameAsShape, OneChannel, PerChannel };
enum class ColorMode : uint8_t { Absent, PerChannel };

/// What a pixel buffer is to hold, and how. The stored planes take their channels in the order shape,
/// opacity, colour, starting at `first_channel`; `storage_channels` must have room for them all.
struct PixelBufferLayout {
  int32_t first_channel = 0;
  int32_t color_channels = 0;
  int32_t storage_channels = 1;
  bool reversed = false;       ///< The last channel comes first in memory.
  bool planar = false;         ///< Each channel is a block of its own, rather than a byte of each pixel.
  bool constant_in_x = false;  ///< One column serves for all.
  bool constant_in_y = false;  ///< One row serves for all.
  ShapeMode shape = ShapeMode::Absent;
  OpacityMode opacity = OpacityMode::Absent;
  ColorMode color = ColorMode::Absent;
};

/// Opaque LERGB pixels: a page, in the form that the window takes.
inline constexpr PixelBufferLayout kPageLayout{.color_channels = kRGBChannels,
                                               .storage_channels = kRGBChannels,
                                               .reversed = true,
                                               .opacity = OpacityMode::Full,
                                               .color = ColorMode::PerChannel};

/// One byte of coverage for each pixel: a glyph, a mask, the cell of an uncoloured pattern.
inline constexpr PixelBufferLayout kShapeLayout{.shape = ShapeMode::OneChannel};

/// A plane of opacity and then one for each colour: a picture that can be laid over another, or filtered.
inline constexpr PixelBufferLayout kTranslucentLayout{.color_channels = kRGBChannels,
                                                      .storage_channels = kRGBChannels + 1,
                                                      .planar = true,
                                                      .opacity = OpacityMode::OneChannel,
                                                      .color = ColorMode::PerChannel};

/// A colour plane alone, its channels in ascending order: the samples of an image.
constexpr PixelBufferLayout ImageLayout(int32_t channels, bool planar = false) {
  return {.color_channels = channels,
          .storage_channels = channels,
          .planar = planar,
          .color = ColorMode::PerChannel};
}

enum class InitialPixels { Undefined, Zero };

/// Storage for up to three planes over a rectangle, taken from an arena and released with its frame. Rows are
/// padded to a multiple of four bytes.
///
/// Raises `OperationFailed` for an inverted rectangle or a size of 2 GB or more.
class PixelBuffer {
 public:
  PixelBuffer(AppContext& ctx, TransientHeap& heap, const IntRect& bounds, const PixelBufferLayout& layout,
              InitialPixels initial = InitialPixels::Undefined);
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  const IntRect& Bounds() const { return bounds_; }
  const PixelBufferLayout& Layout() const { return layout_; }

  /// The planes as a reader sees them, constant ones included.
  const PlaneSet& ReadPlanes() const { return read_; }

  /// The stored planes alone.
  const PlaneSet& WritePlanes() const { return write_; }

  /// The channels of all the stored planes, in order, as one plane.
  const PlaneDescriptor& Raster() const { return raster_; }

 protected:
  /// Lays the buffer out; Attach must follow, with ByteSize() bytes.
  PixelBuffer(AppContext& ctx, const IntRect& bounds, const PixelBufferLayout& layout);

  size_t ByteSize() const { return byte_size_; }
  void Attach(uint8_t* data, InitialPixels initial);

 private:
  void AssignPlanes();

  IntRect bounds_;
  PixelBufferLayout layout_;
  size_t byte_size_ = 0;
  PlaneDescriptor raster_;
  PlaneDescriptor shape_;
  PlaneDescriptor opacity_;
  PlaneDescriptor color_;
  PlaneSet read_;
  PlaneSet write_;
};

/// A pixel buffer that owns its storage.
class HeapPixelBuffer final : public PixelBuffer {
 public:
  HeapPixelBuffer(AppContext& ctx, const IntRect& bounds, const PixelBufferLayout& layout,
                  InitialPixels initial = InitialPixels::Undefined);

 private:
  MemoryBuffer<uint8_t> storage_;
};

}  // namespace qv::im
