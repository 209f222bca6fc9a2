// Coverage from the winding along a few lines through each row, whatever the edges do to one another.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/app_context.h"
#include "runtime/matrix.h"
#include "runtime/packed_point.h"

namespace qv::im {

/// The pixels of `clip` that the path's points, control points included, can touch; all zeros when none.
IntRect AccumulatedBounds(PathRange path, const Matrix& matrix, const IntRect& clip);

/// Writes the coverage of `box` by the path under the non-zero rule: a byte for each pixel, row after row
/// without gaps, as `RenderCoverageBitmap` does.
///
/// Along four lines through each row the outline's crossings are sorted, and the stretches between them where
/// the winding is not zero cover their pixels exactly from side to side. This costs, in each row, a pass over
/// the edges that have begun and a sort of those that cross, whatever the edges do to one another, where the
/// exact sweep of `ScanConverter` pays for every crossing. Across the rows it is a sampling: a pixel that an
/// edge cuts from side to side is off by an eighth at most. Curves stray from their chords by a fiftieth of a
/// pixel at most. Yields; raises `OutOfMemory` and `ThreadAborted`.
void AccumulateCoverage(AppContext& ctx, PathRange path, const Matrix& matrix, const IntRect& box,
                        std::span<uint8_t> bitmap);

}  // namespace qv::im
