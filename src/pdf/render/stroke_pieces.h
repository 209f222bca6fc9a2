#pragma once

#include "runtime/function_ref.h"
#include "runtime/packed_point.h"

// The outline of a stroke, and its edges under the sweep line, take up to forty times the memory of its path.
// A plotted curve of some ten thousand points would exhaust the budget, so it is stroked in pieces.

namespace qv::pdf::render {

inline constexpr size_t kPointsPerStrokePiece = 8192;

/// Cuts a subpath into open ones of about `kPointsPerStrokePiece` points. Neighbours share a segment, so
/// every vertex has its join in one of them. Where the cuts fall depends on nothing but the subpath.
void ForEachStrokePiece(AppContext& ctx, PathRange subpath, FunctionRef<void(PathRange)> stroke);

}  // namespace qv::pdf::render
