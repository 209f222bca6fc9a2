#pragma once

#include "im/pattern_cell.h"
#include "pdf/store/object.h"

namespace qv::pdf::render {

/// The cells of a tiling pattern, in numbers that the rasteriser takes.
struct TilingPlacement {
  im::TilingPattern geometry;
  /// Where `geometry` has the origin of the pattern's own space: at the whole part of the box's corner when
  /// the box lies beyond 16.16, and else at the origin itself.
  WidePoint origin;
};

/// How the cells of a tiling pattern repeat, if `matrix` takes its space to the device. A matrix too far for
/// 16.16 is moved by whole steps, which change no tile, to where the middle of `clip` lies. Raises `Malformed`.
TilingPlacement ReadTilingPattern(const store::Dictionary& pattern, const WideMatrix& matrix, const IntRect& clip);

}  // namespace qv::pdf::render
