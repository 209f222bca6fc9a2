#pragma once

#include "pdf/viewer/big_rect.h"
#include "runtime/matrix.h"
#include "runtime/wide_matrix.h"

namespace qv::pdf::viewer {

/// Where a page lies in layout space, and the way between that space and the page's own.
struct PageFrame {
  /// The pixels that a rectangle of the page touches.
  BigRect ToLayout(const FixedRect& on_page) const {
    return BigRect::Outward(WideTransformRectBounds(on_page, matrix)).Offset(rect.Origin());
  }
  BigPoint ToLayout(FixedPoint on_page) const;

  /// These saturate far from the page.
  FixedPoint ToPage(BigPoint position) const;
  FixedRect ToPage(const BigRect& area) const;

  /// The device matrix for the page's pixels counted from `corner`, which is how the rasteriser sees a part
  /// of the page far from its top left corner. Moving by whole pixels keeps every fraction.
  WideMatrix MatrixFrom(IntPoint corner) const {
    return WideMatrixConcat(matrix, WideMatrix::Translation({WideFixed::FromInt(-int64_t{corner.x}),
                                                             WideFixed::FromInt(-int64_t{corner.y})}));
  }

  /// The device matrix: from the page's space to pixels that count from `rect`'s corner. It is wide because
  /// a page drawn more than 32,767 pixels tall or wide has the corner where its space begins beyond 16.16.
  WideMatrix matrix;
  BigRect rect;
};

/// The factor by which the linear part of `to` is that of `from`; 0 unless there is one and it is positive.
Fixed16_16 CommonScale(const Matrix& from, const Matrix& to);

}  // namespace qv::pdf::viewer
