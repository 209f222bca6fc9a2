/*
 * Works out how a buffer's samples lie in memory, then shares its channels out among the shape,
 * opacity and colour planes. The first constructor only measures, and leaves the buffer without
 * data; the other constructor and HeapPixelBuffer then obtain the memory and call Attach, which
 * clears it on request and assigns the planes. The planes come last because they are derived from
 * the data pointer.
 */
#include "im/pixel_buffer.h"

#include <cstring>
#include <limits>

#include "runtime/errors.h"

namespace qv::im {
namespace {

constexpr int64_t kRowAlignment = 4;

/// Every size is checked before it enters the next product, so none can overflow 64 bits.
int64_t CheckedSize(AppContext& ctx, int64_t size) {
  if (size < 0 || size > std::numeric_limits<int32_t>::max()) ThrowError(ctx, RuntimeCode::OperationFailed);
  return size;
}

}  // namespace

PixelBuffer::PixelBuffer(AppContext& ctx, const IntRect& bounds, const PixelBufferLayout& layout)
    : bounds_(bounds), layout_(layout) {
  // A constant axis stores one sample whatever the bounds, so even an unbounded extent passes here
  // unchecked.
  const int64_t width = layout.constant_in_x ? 1 : CheckedSize(ctx, int64_t{bounds.x1} - bounds.x0);
  const int64_t height = layout.constant_in_y ? 1 : CheckedSize(ctx, int64_t{bounds.y1} - bounds.y0);
  const int64_t channels = layout.storage_channels;
  const int64_t pixel_size = layout.planar ? 1 : channels;
  // Rounds up to the alignment: three pixels of 3 bytes take (9 + 3) & -4 = 12 bytes.
  const int64_t row_size = CheckedSize(ctx, (width * pixel_size + kRowAlignment - 1) & -kRowAlignment);
  const int64_t block_size = CheckedSize(ctx, row_size * height);
  byte_size_ = static_cast<size_t>(layout.planar ? CheckedSize(ctx, block_size * channels) : block_size);

  const int64_t step = layout.planar ? block_size : 1;
  raster_.origin_x = bounds.x0;
  raster_.origin_y = bounds.y0;
  // Reversed channels start at the far end and step back: 4 interleaved channels with
  // first_channel 0 give first 3 and step -1. The channel count starts at 0 because AssignPlanes
  // uses it as the index of the next free channel.
  raster_.layout = {
      .channels = 0,
      .first = step * (layout.reversed ? channels - layout.first_channel - 1 : layout.first_channel),
      .step = layout.reversed ? -step : step,
      .pixel_stride = layout.constant_in_x ? 0 : pixel_size,
      .row_stride = layout.constant_in_y ? 0 : row_size};
}

PixelBuffer::PixelBuffer(AppContext& ctx, TransientHeap& heap, const IntRect& bounds,
                         const PixelBufferLayout& layout, InitialPixels initial)
    : PixelBuffer(ctx, bounds, layout) {
  Attach(static_cast<uint8_t*>(heap.Alloc(byte_size_)), initial);
}

void PixelBuffer::Attach(uint8_t* data, InitialPixels initial) {
  raster_.data = data;
  // An empty buffer may have a null pointer, which memset must not be given even for zero bytes.
  if (initial == InitialPixels::Zero && byte_size_ > 0) std::memset(data, 0, byte_size_);
  AssignPlanes();
}

// Channels are handed out in the order shape, opacity, colour, so reordering these blocks would
// change the layout in memory. The plane sets point at this object's own members.
void PixelBuffer::AssignPlanes() {
  // Gives a plane the raster's next unused channels.
  const auto store = [this](PlaneDescriptor& plane, bool per_channel) {
    plane = raster_.Channel(raster_.layout.channels);
    if (per_channel) {
      plane.layout.channels = layout_.color_channels;
      plane.layout.step = raster_.layout.step;
    }
    raster_.layout.channels += plane.layout.StoredChannels();
    return &plane;
  };

  if (layout_.shape == ShapeMode::Full) {
    read_.shape = &kFullPlane;
  } else if (layout_.shape != ShapeMode::Absent) {
    read_.shape = write_.shape = store(shape_, layout_.shape == ShapeMode::PerChannel);
  }

  if (layout_.opacity == OpacityMode::Full) {
    // Set for reading only: a full plane is a shared constant with no storage here, so there is
    // nothing to write.
    read_.opacity = &kFullPlane;
  } else if (layout_.opacity == OpacityMode::SameAsShape) {
    // Takes no channel of its own, and relies on the shape having been assigned above.
    read_.opacity = read_.shape;
    write_.opacity = write_.shape;
  } else if (layout_.opacity != OpacityMode::Absent) {
    read_.opacity = write_.opacity = store(opacity_, layout_.opacity == OpacityMode::PerChannel);
  }

  if (layout_.color == ColorMode::PerChannel) read_.color = write_.color = store(color_, true);
}

HeapPixelBuffer::HeapPixelBuffer(AppContext& ctx, const IntRect& bounds, const PixelBufferLayout& layout,
                                 InitialPixels initial)
    : PixelBuffer(ctx, bounds, layout), storage_(ctx, ByteSize()) {
  // Waits for the body because `storage_` is built after the base class, whose measured size it
  // needs.
  Attach(storage_.data(), initial);
}

}  // namespace qv::im
