#pragma once

#include "im/pattern_cell.h"
#include "pdf/store/object.h"

namespace qv::pdf::render {

/// How the cells of a tiling pattern repeat, if `matrix` takes its space to the device. A matrix too far for
/// 16.16 is moved by whole steps, which change no tile, to where the middle of `clip` lies. Raises `Malformed`.
im::TilingPattern ReadTilingPattern(const store::Dictionary& pattern, const WideMatrix& matrix, const IntRect& clip);

}  // namespace qv::pdf::render
