#pragma once

#include "im/device_color.h"
#include "im/pixel_buffer.h"
#include "im/raster_painter.h"
#include "im/transparency_group.h"
#include "runtime/matrix.h"
#include "runtime/packed_point.h"

namespace qv::im {

/// Fills a path with an opaque colour, anti-aliased, anywhere in the group.
void FillPathWithColor(AppContext& ctx, TransparencyGroup& group, PathRange path, const Matrix& matrix,
                       FillRule rule, DeviceColor color);

/// `source` times the coverage of a path within `band`: an overlay for EncodeXORToSurface, with kPageLayout,
/// or the bars of greeked text, with kShapeLayout.
RasterPainter& MakeHighlightPainter(PlaneWalkerGroup& walkers, const PixelBufferLayout& layout,
                                    const IntRect& band, PathRange path, const Matrix& matrix, FillRule rule,
                                    RasterPainter& source);

}  // namespace qv::im
