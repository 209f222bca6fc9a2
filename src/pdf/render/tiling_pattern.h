#pragma once

#include "im/pattern_cell.h"
#include "pdf/store/object.h"
#include "runtime/path_frame.h"

namespace qv::pdf::render {

/// The cells of a tiling pattern, in numbers that the rasteriser takes.
struct TilingPlacement {
  im::TilingPattern geometry;
  /// Where `geometry` has the pattern's own space. Its box and steps, when they do not fit 16.16, are
  /// scaled down by the least power of two that makes them fit, and a box beyond 16.16 is taken to an
  /// origin on whole multiples of that near its corner. For any other pattern the frame changes nothing.
  PathFrame content;
};

/// How the cells of a tiling pattern repeat, if `matrix` takes its space to the device. A matrix too far for
/// 16.16 is moved by whole steps, which change no tile, to where the middle of `clip` lies. Raises
/// `Malformed`.
TilingPlacement ReadTilingPattern(const store::Dictionary& pattern, const WideMatrix& matrix,
                                  const IntRect& clip);

}  // namespace qv::pdf::render
