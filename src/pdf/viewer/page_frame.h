#pragma once

#include "pdf/viewer/big_rect.h"
#include "runtime/matrix.h"

namespace qv::pdf::viewer {

/// Where a page lies in layout space, and the way between that space and the page's own.
struct PageFrame {
  /// The pixels that a rectangle of the page touches.
  BigRect ToLayout(const FixedRect& on_page) const {
    return BigRect::Outward(TransformRectBounds(on_page, matrix)).Offset(rect.Origin());
  }
  BigPoint ToLayout(FixedPoint on_page) const;

  /// These saturate far from the page.
  FixedPoint ToPage(BigPoint position) const;
  FixedRect ToPage(const BigRect& area) const;

  Matrix matrix;  ///< The device matrix: from the page's space to pixels that count from `rect`'s corner.
  BigRect rect;
};

/// The factor by which the linear part of `to` is that of `from`; 0 unless there is one and it is positive.
Fixed16_16 CommonScale(const Matrix& from, const Matrix& to);

}  // namespace qv::pdf::viewer
