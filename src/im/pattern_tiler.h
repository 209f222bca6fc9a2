// A painter that repeats the drawn cell of a tiling pattern over a mark.
#pragma once

#include "im/pattern_cell.h"
#include "im/raster_painter.h"
#include "im/transparency_group.h"
#include "runtime/function_ref.h"

namespace qv::im {

/// Draws a pattern's content once into a transparent group: through `matrix`, and within `clip`.
using PatternCellRenderer =
    FunctionRef<void(TransparencyGroup& group, const Matrix& matrix, const IntRect& clip)>;

/// A painter that tiles `band`, which must be finite and should be no larger than the mark, with a pattern.
///
/// A small cell is drawn once, oversampled, and then repeated by a sampler; a large one is drawn wherever it
/// meets the band. All drawing is over when this returns; it yields between cells, and passes on what
/// `render_cell` raises.
///
/// A coloured pattern gives a colour source. An uncoloured one gives a shape, to which ComposePainter with
/// kTranslucentLayout adds the colour. A degenerate pattern paints nothing.
RasterPainter& MakePatternTiler(PlaneWalkerGroup& walkers, const IntRect& band, const TilingPattern& pattern,
                                PatternCellRenderer render_cell);

}  // namespace qv::im
