// Recognises a path that is one upright rectangle on the device. Such a path clips at whole pixels.
#pragma once

#include <optional>

#include "runtime/matrix.h"
#include "runtime/packed_point.h"

namespace qv::pdf::render {

/// The pixels that a path touches, if it is a single rectangle that is upright on the device and touches any.
std::optional<IntRect> IsAxisAlignedRectPath(const Matrix& matrix, PathRange path);

}  // namespace qv::pdf::render
