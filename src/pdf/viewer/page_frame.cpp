/*
 * Converts points and rectangles between layout pixels and a page's own space, and compares the
 * scales of two matrices.
 */
#include "pdf/viewer/page_frame.h"

#include <optional>

#include "pdf/viewer/big_coord.h"

namespace qv::pdf::viewer {

// The sum is rounded once, after the translation. With a = 2, d = -2 and f = 1584, the point (72,
// 720) lands on (144, 144) from the page's corner.
BigPoint PageFrame::ToLayout(FixedPoint on_page) const {
  const BigCoord x = on_page.x;
  const BigCoord y = on_page.y;
  const Matrix linear = matrix.Linear().Narrow();
  return rect.Origin() + BigPoint{(x * linear.a + y * linear.c + matrix.e).Round(),
                                  (x * linear.b + y * linear.d + matrix.f).Round()};
}

FixedPoint PageFrame::ToPage(BigPoint position) const {
  // A 16.16 inverse would be out by a pixel at high zoom, and the view would creep with each anchor taken.
  const BigPoint local = position - rect.Origin();
  const double x = static_cast<double>(local.x) - matrix.e.ToDouble();
  const double y = static_cast<double>(local.y) - matrix.f.ToDouble();
  const double a = matrix.a.ToDouble();
  const double b = matrix.b.ToDouble();
  const double c = matrix.c.ToDouble();
  const double d = matrix.d.ToDouble();
  // Cramer's rule, which needs a determinant other than 0. With a = 2 and d = -2 it is -4, and the
  // local point (144, 144) with f = 1584 leads back to (72, 720).
  const double determinant = a * d - b * c;
  return {Fixed16_16::FromDouble((d * x - c * y) / determinant),
          Fixed16_16::FromDouble((a * y - b * x) / determinant)};
}

FixedRect PageFrame::ToPage(const BigRect& area) const {
  // Pages turn by quarters only, so opposite corners stay opposite.
  const FixedPoint p = ToPage(area.Origin());
  // The y axes run against each other, so `q` often has the smaller y; hence the sorting below.
  const FixedPoint q = ToPage(area.FarCorner());
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

Fixed16_16 CommonScale(const Matrix& from, const Matrix& to) {
  std::optional<Fixed16_16> scale;
  for (const auto entry : {&Matrix::a, &Matrix::b, &Matrix::c, &Matrix::d}) {
    // An entry that is zero in both says nothing of the scale. The others must agree to the last
    // bit: 1.5 to 3 and -1.5 to -3 give 2, while a quarter turn between the two gives 0.
    if (from.*entry == 0_fx && to.*entry == 0_fx) continue;
    const Fixed16_16 ratio = to.*entry / from.*entry;
    if (from.*entry == 0_fx || ratio <= 0_fx || scale.value_or(ratio) != ratio) return 0_fx;
    scale = ratio;
  }
  return scale.value_or(0_fx);
}

}  // namespace qv::pdf::viewer
