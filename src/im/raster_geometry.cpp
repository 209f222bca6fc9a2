#include "im/raster_geometry.h"

#include "im/vector2.h"

namespace qv::im {

ScaleFactors MatrixScaleFactors(const Matrix& m) {
  if (m.b == 0_fx && m.c == 0_fx) return {std::max(Abs(m.a), Abs(m.d)), std::min(Abs(m.a), Abs(m.d))};

  // Any linear map is a turn plus a reflection, whose sizes add up in one direction and cancel across it.
  const Vector2 x_axis = Vector2::From({m.a, m.b});
  const Vector2 y_axis = Vector2::From({m.c, m.d});
  const double turn = (x_axis + y_axis.TurnedRight()).Length() / 2;
  const double reflection = (x_axis - y_axis.TurnedRight()).Length() / 2;
  const FixedPoint factors = Vector2{turn + reflection, std::abs(turn - reflection)}.ToFixed();
  return {factors.x, factors.y};
}

PathPoints PathFromRect(AppContext& ctx, const FixedRect& rect) {
  constexpr size_t kOneChunk = 6;
  PathPoints path(ctx, kOneChunk);
  AppendPathPoint(path, PathCode::MoveTo, {rect.x0, rect.y0});
  AppendPathPoint(path, PathCode::LineTo, {rect.x0, rect.y1});
  AppendPathPoint(path, PathCode::LineTo, {rect.x1, rect.y1});
  AppendPathPoint(path, PathCode::LineTo, {rect.x1, rect.y0});
  AppendPathPoint(path, PathCode::Close);
  return path;
}

}  // namespace qv::im
