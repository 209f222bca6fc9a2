// The colour sources of axial and radial shadings, for sh and for shading patterns.
#pragma once

#include "im/raster_painter.h"
#include "pdf/render/color_scope.h"
#include "runtime/wide_matrix.h"

namespace qv::pdf::render {

/// What asks for a shading. Only a pattern has a background.
enum class ShadingUse { Operator, Pattern };

/// Where, and in which colours, a shading is to be painted.
struct ShadingRenderContext {
  im::PlaneWalkerGroup& walkers;
  IntRect band;              ///< Finite, and no larger than the mark.
  const WideMatrix& matrix;  ///< From shading space to the device.
  ColorScope scope;
  WidePoint origin =
      {};  ///< Whole coordinates of shading space near the band, where those of the matrix are far.
};

/// The colour source of an axial or a radial shading, which paints nothing if that is degenerate; null for
/// the function-based and mesh types, which are not drawn. Raises `Malformed`, and what functions raise.
im::RasterPainter* MakeShadingPainter(const ShadingRenderContext& context, const store::Dictionary& shading,
                                      ShadingUse use);

}  // namespace qv::pdf::render
