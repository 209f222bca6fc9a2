// Makes every stroke of an outline thicker by the same amount, as a broader pen would draw it.
#pragma once

#include "runtime/app_context.h"
#include "runtime/packed_point.h"

namespace qv::fonts {

/// Moves each edge of the contours from `first` to the end of `path` outwards by `distance`, so that every
/// stroke, upright or level, grows by twice that and every counter shrinks by as much. Curves move with their
/// control polygons. Which side is outside is told by the contours' winding over the whole outline, so an
/// outline that winds either way thickens alike. Spikes are limited to three times the distance.
void ThickenStrokes(AppContext& ctx, PathPoints& path, PathPoints::Cursor first, Fixed16_16 distance);

}  // namespace qv::fonts
