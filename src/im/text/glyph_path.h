// The outlines of a run of glyphs in device space.
#pragma once

#include "im/text/text_raster_painter.h"
#include "runtime/packed_point.h"

namespace qv::im {

/// Appends the outlines of the glyphs in device space, each with its origin on the nearest half pixel across
/// and the nearest whole pixel down. May yield, and raises what reading the font raises.
void MakeGlyphPath(AppContext& ctx, const PlacedGlyphs& text, PathPoints& path);

/// Maps the points where they are.
void TransformPackedPoints(const Matrix& matrix, PathPoints::Cursor first, PathPoints::Cursor last);

}  // namespace qv::im
