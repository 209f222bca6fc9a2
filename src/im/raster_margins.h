#pragma once

#include "im/image_sampler.h"

// Ways to fill the margin of a raster, around a picture that is not empty, before a filter reads it.
namespace qv::im {

/// Repeats the outermost pixels of `picture` out to the raster's bounds.
void ExtendRasterEdges(const SourceRaster& raster, const IntRect& picture);

/// Fills the raster around `cell` with what the neighbouring tiles put there, and with 0 in the gaps between
/// them. The steps are no less than the cell's size.
void ExtendCellByTiling(const SourceRaster& raster, const IntRect& cell, FixedPoint step);

}  // namespace qv::im
