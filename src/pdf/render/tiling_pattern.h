#pragma once

#include "im/pattern_cell.h"
#include "pdf/store/object.h"

namespace qv::pdf::render {

/// How the cells of a tiling pattern repeat, if `matrix` takes its space to the device. Raises `Malformed`.
im::TilingPattern ReadTilingPattern(const store::Dictionary& pattern, const Matrix& matrix);

}  // namespace qv::pdf::render
