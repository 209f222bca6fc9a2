// The raster of one cell of a tiling pattern, and the lattice of cells that cover an area.
#pragma once

#include <optional>

#include "im/pixel_buffer.h"
#include "runtime/function_ref.h"
#include "runtime/matrix.h"

namespace qv::im {

/// How a tiling pattern repeats.
struct TilingPattern {
  FixedRect bbox;
  FixedPoint step;  ///< The signs only decide which of two overlapping cells is on top.
  Matrix matrix;    ///< From pattern space to the device.
  bool uncolored = false;

  /// Whether there is nothing to draw: no area, no step, or a matrix without an inverse.
  bool IsDegenerate() const;

  /// The planes that cells are drawn into.
  const PixelBufferLayout& Layout() const { return uncolored ? kShapeLayout : kTranslucentLayout; }
};

/// One period of a pattern, less the gap to the next, as a raster of about twice the device's resolution.
struct PatternCell {
  IntRect bounds;    ///< At least 8 by 8, from (0, 0).
  FixedPoint step;   ///< From tile to tile, in the raster's pixels.
  Matrix to_raster;  ///< From pattern space.
  Matrix to_device;  ///< From the raster.
};

/// The raster for a pattern that is not degenerate; none if it would take more than about 200,000 bytes.
std::optional<PatternCell> PlanPatternCell(const TilingPattern& pattern);

/// Calls visit(the cell's own matrix) for every cell whose box meets `area`, to which `matrix` maps pattern
/// space. The lattice reaches 32,767 cells each way.
void ForEachLatticeCell(const TilingPattern& pattern, const Matrix& matrix, const IntRect& area,
                        FunctionRef<void(const Matrix&)> visit);

}  // namespace qv::im
