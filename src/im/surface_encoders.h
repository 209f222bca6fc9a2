#pragma once

#include <cstddef>
#include <cstdint>

#include "im/device_color.h"
#include "im/raster_painter.h"
#include "im/region.h"
#include "im/transparency_group.h"

// The way of finished pixels into the window's back buffer. Each encoder touches the pixels that are in all
// of `band`, `region` and the surface, which it finds in device space through the surface's origin. None of
// them allocates, yields or raises, unless its painter does.
namespace qv::im {

/// A view of top-down rows of LERGB pixels.
struct WinSurface {
  /// The device pixels that it holds.
  constexpr IntRect Bounds() const { return OffsetRectSaturating({0, 0, width, height}, origin.x, origin.y); }

  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  ptrdiff_t row_stride = 0;
  IntPoint origin;  ///< The device pixel that lies at `bits`.
};

/// Copies the colour of a painter, such as a group's.
void EncodeVisibleBand(const WinSurface& surface, PlaneWalkerGroup& walkers, RasterPainter& painter,
                       const IntRect& band, const pdf::viewer::Region& region);

/// Copies the colour of a group as EncodeVisibleBand of its painter would. Where its backdrop is paper, each
/// row takes a fill of paper on either side of what marks reached and one copy of that.
void EncodeGroupBand(const WinSurface& surface, PlaneWalkerGroup& walkers, const TransparencyGroup& group,
                     const IntRect& band, const pdf::viewer::Region& region);

/// XORs the premultiplied colour of a painter into the surface, so that a second time takes it away.
void EncodeXORToSurface(const WinSurface& surface, PlaneWalkerGroup& walkers, RasterPainter& painter,
                        const IntRect& band, const pdf::viewer::Region& region);

/// Copies a colour plane, which must span the band.
void EncodeCopyToSurface(const WinSurface& surface, const PlaneDescriptor& color, const IntRect& band,
                         const pdf::viewer::Region& region);

void FillSurfaceRect(const WinSurface& surface, DeviceColor color, const IntRect& band,
                     const pdf::viewer::Region& region);

}  // namespace qv::im
