#pragma once

#include "im/raster_painter.h"
#include "pdf/render/glyph_run_state.h"

// Text too small to read is drawn as a grey bar, which looks the same and costs no glyphs.

namespace qv::pdf::render {

/// Whether the em is less than `greeking_size` pixels tall.
bool IsGreeked(const Matrix& glyph_to_device, Fixed16_16 greeking_size);

/// The coverage of the bar that stands for some glyphs of a run, within `band`. Spaces alone make none.
im::RasterPainter& MakeGreekingPainter(im::PlaneWalkerGroup& walkers, const IntRect& band,
                                       const GlyphRunState& run, im::GlyphPlacementList glyphs);

}  // namespace qv::pdf::render
