// The simplest painters: pixels already in a buffer, full, empty, one opacity, one coverage, one colour.
#pragma once

#include "im/device_color.h"
#include "im/pixel_buffer.h"
#include "im/raster_painter.h"
#include "runtime/fixed.h"

namespace qv::im {

/// Paints pixels that are there already. The planes must outlive it.
class FastPixelBufferRasterPainter final : public RasterPainter {
 public:
  explicit constexpr FastPixelBufferRasterPainter(const PlaneSet& planes,
                                                  const IntRect& bounds = kUnboundedRect)
      : RasterPainter(planes_, bounds), planes_(planes) {}

 private:
  PlaneSet planes_;
};

// What these factories return lasts as long as the current frame of the walkers' heap.

RasterPainter& MakeFastPixelBufferPainter(PlaneWalkerGroup& walkers, const PlaneSet& planes,
                                          const IntRect& bounds = kUnboundedRect);

/// Covers everything, opaquely and without a colour: the coverage or the mask of a mark that needs none.
RasterPainter& MakeFullCoveragePainter();

/// Contributes nothing.
RasterPainter& MakeEmptyPainter();

/// The mask of a mark with constant alpha, which is held to 0..1.
RasterPainter& MakeOpacityPainter(PlaneWalkerGroup& walkers, Fixed16_16 alpha);

/// Covers the same part, 0..1, of every pixel.
RasterPainter& MakeConstantShapePainter(PlaneWalkerGroup& walkers, Fixed16_16 coverage);

RasterPainter& MakeSolidColorPainter(PlaneWalkerGroup& walkers, DeviceColor color);

/// The stored planes of a buffer whose one row, over the columns of `band`, serves for every row: the place
/// for a painter's results.
const PlaneSet& MakeRowBufferPlanes(PlaneWalkerGroup& walkers, PixelBufferLayout layout, const IntRect& band);

}  // namespace qv::im
