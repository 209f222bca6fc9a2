#pragma once

#include "im/clip_region.h"
#include "im/transparency_group.h"
#include "pdf/render/image_reader.h"
#include "runtime/function_ref.h"

// Drawing an image: the part of it that shows is decoded, at no more than twice the device's resolution, and
// then painted. Where even that would strain the memory budget, the area is drawn in pieces, which costs time
// and changes no pixel. Both functions return a rectangle that holds all that may have changed.

namespace qv::pdf::render {

/// Where an image goes, the unit square of `matrix`, and how strongly.
struct ImageCanvas {
  AppContext& ctx;
  im::TransparencyGroup& group;
  const im::ClipRegion& clip;
  Matrix matrix;
  Fixed16_16 alpha = 1_fx;
};

/// Paints the colours of an image, with the samples of `mask`, if there is one, as their opacity.
IntRect DrawImage(const ImageCanvas& canvas, ImageReader& image, ImageReader* mask);

/// Makes the paint for the pixels of a band.
using ColorSourceMaker = FunctionRef<im::RasterPainter*(im::PlaneWalkerGroup& walkers, const IntRect& band)>;

/// Paints through an image mask.
IntRect DrawStencil(const ImageCanvas& canvas, ImageReader& stencil, ColorSourceMaker make_color_source);

}  // namespace qv::pdf::render
