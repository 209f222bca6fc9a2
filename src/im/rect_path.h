// Recognises a path that is one upright rectangle on the device; its render half serves src/pdf/render.
// Such a path clips and fills at whole pixels.
#pragma once

#include <optional>

#include "runtime/matrix.h"
#include "runtime/packed_point.h"

namespace qv::im {

/// Whether upright rectangles stay upright, if perhaps turned by a quarter.
constexpr bool KeepsAxesAligned(const Matrix& m) {
  return (m.b == 0_fx && m.c == 0_fx) || (m.a == 0_fx && m.d == 0_fx);
}

}  // namespace qv::im

namespace qv::pdf::render {

/// The pixels that a path touches, if it is a single rectangle that is upright on the device and touches any.
std::optional<IntRect> IsAxisAlignedRectPath(const Matrix& matrix, PathRange path);

}  // namespace qv::pdf::render
