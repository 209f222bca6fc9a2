/*
 * Accepts a path only if its corners, read in order, form one upright rectangle, then maps that
 * box to device pixels. Each test that fails gives no result, which leaves the caller to treat the
 * path as a general one.
 */
#include "pdf/render/rect_path.h"

#include <algorithm>
#include <array>

#include "im/raster_geometry.h"

namespace qv::pdf::render {
namespace {

using Corners = std::array<FixedPoint, 4>;

/// The corners of a path of three lines, which may be closed by a fourth, a close or both. Stray moves before
/// and after it draw nothing.
std::optional<Corners> ReadQuadrilateral(PathRange path) {
  auto next = path.begin();
  const auto next_is = [&](PathCode code) { return next != path.end() && (*next).Code() == code; };

  Corners corners;
  if (!next_is(PathCode::MoveTo)) return std::nullopt;
  // Of several moves in a row, the last one sets the first corner.
  for (; next_is(PathCode::MoveTo); ++next) corners[0] = (*next).Position();
  for (size_t i = 1; i < corners.size(); ++i, ++next) {
    if (!next_is(PathCode::LineTo)) return std::nullopt;
    corners[i] = (*next).Position();
  }
  // A fourth line counts only if it returns exactly to the first corner.
  if (next_is(PathCode::LineTo) && (*next).Position() == corners[0]) ++next;
  if (next_is(PathCode::Close)) ++next;
  while (next_is(PathCode::MoveTo)) ++next;
  // Anything left over, such as a curve or a second subpath, means that this is not a lone
  // rectangle.
  if (next != path.end()) return std::nullopt;
  return corners;
}

}  // namespace

std::optional<IntRect> IsAxisAlignedRectPath(const Matrix& matrix, PathRange path) {
  if (!im::KeepsAxesAligned(matrix)) return std::nullopt;
  const std::optional<Corners> corners = ReadQuadrilateral(path);
  if (!corners) return std::nullopt;

  const auto [first, second, opposite, last] = *corners;
  const FixedPoint across{opposite.x, first.y};
  const FixedPoint down{first.x, opposite.y};
  // Both directions of travel are accepted. From (0,0) to (10,5), `across` is (10,0) and `down` is
  // (0,5), and the second and last corners must be these two in either order.
  if (!(second == across && last == down) && !(second == down && last == across)) return std::nullopt;

  const FixedRect box{std::min(first.x, opposite.x), std::min(first.y, opposite.y),
                      std::max(first.x, opposite.x), std::max(first.y, opposite.y)};
  // A box without area is refused, as is one whose largest coordinates would not fit when
  // multiplied by the matrix.
  if (box.IsEmpty() ||
      !Det2Fits(matrix, std::max(Abs(box.x0), Abs(box.x1)), std::max(Abs(box.y0), Abs(box.y1)))) {
    return std::nullopt;
  }
  const IntRect pixels = FixedRectToIntRect(TransformRectBounds(box, matrix));
  if (pixels.IsEmpty()) return std::nullopt;
  return pixels;
}

}  // namespace qv::pdf::render
