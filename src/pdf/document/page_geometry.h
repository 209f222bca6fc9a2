// A page's box and the turn that its Rotate entry asks for.
#pragma once

#include "pdf/store/object.h"

namespace qv::pdf::document {

/// The viewer sees a page in its own space less `origin`: the whole part of the corner of its box. A browser
/// that prints one long canvas puts its pages tens of thousands of units away, beyond 16.16, and whole
/// coordinates take them back without changing a fraction, so a far page and its near twin look alike to all
/// that lays out, draws, hits and highlights.
struct PageGeometry {
  /// The media box, cut to the crop box, before any rotation, less `origin`.
  FixedRect box;
  /// Turns the page as its Rotate entry asks and moves the corner of the turned box to the origin.
  Matrix matrix;
  WidePoint origin;
};

/// Raises `Malformed` for a box that is not four numbers or a rotation that is not a multiple of 90.
PageGeometry GetPageGeometry(const store::Dictionary& page);

/// The `origin` of `GetPageGeometry`, for less. Raises `Malformed` for a box that is not four numbers.
WidePoint GetPageOrigin(const store::Dictionary& page);

/// A rectangle of the page's own space, such as an annotation's Rect, in the space that the viewer sees, less
/// `origin`. Raises `Malformed` for what is not four numbers.
FixedRect ReadPageRect(const store::Array& rect, WidePoint origin);

/// A counter-clockwise rotation. Raises `Malformed` unless `degrees` is a multiple of 90.
Matrix RotateToMatrix(AppContext& ctx, int32_t degrees);

}  // namespace qv::pdf::document
