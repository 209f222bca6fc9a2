// A page's box and the turn that its Rotate entry asks for.
#pragma once

#include "pdf/store/object.h"

namespace qv::pdf::document {

struct PageGeometry {
  /// The media box, cut to the crop box, before any rotation.
  FixedRect box;
  /// Turns the page as its Rotate entry asks and moves the corner of the turned box to the origin.
  Matrix matrix;
};

/// Raises `Malformed` for a box that is not four numbers or a rotation that is not a multiple of 90.
PageGeometry GetPageGeometry(const store::Dictionary& page);

/// A counter-clockwise rotation. Raises `Malformed` unless `degrees` is a multiple of 90.
Matrix RotateToMatrix(AppContext& ctx, int32_t degrees);

}  // namespace qv::pdf::document
