#pragma once

#include "im/stroke_params.h"
#include "runtime/matrix.h"
#include "runtime/packed_point.h"

namespace qv::im::stroker {

/// Appends to `outline` the path that, filled by the non-zero rule under the same matrix, is the stroke of
/// `path`.
///
/// Stroking happens in user space. The matrix decides only the tolerance, the least width, which is about a
/// quarter of a pixel in every direction, and what cannot reach `clip` and so may be left out. Long work
/// yields. Raises `LimitExceeded` for a line too wide to be mapped, `OutOfMemory` and `ThreadAborted`.
void StrokePath(AppContext& ctx, const StrokeParams& params, const IntRect& clip, const Matrix& matrix,
                PathRange path, PathPoints& outline);

}  // namespace qv::im::stroker
