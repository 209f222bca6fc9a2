#include "im/stroker/stroke_job.h"

#include <algorithm>
#include <limits>

#include "im/raster_geometry.h"

namespace qv::im::stroker {
namespace {

constexpr double kThinnestLine = 0.25;  // Pixels.
constexpr double kTolerance = 0.25;     // Pixels.
constexpr double kLeastTolerance = 1.0 / 1024;
constexpr double kLargestValue = Fixed16_16::Max().ToDouble();
/// A line may be this many times as wide as the matrix could map.
constexpr double kWidestLine = 90;
/// With a higher miter limit, corners reach too far for culling to pay.
constexpr double kLongestCulledMiter = 20;

double EffectiveWidth(AppContext& ctx, const StrokeParams& params, const Matrix& m, Fixed16_16 minor_scale) {
  const double thinnest = minor_scale > 0_fx ? kThinnestLine / minor_scale.ToDouble() : kLargestValue;
  const double width = std::max(params.width.ToDouble(), thinnest);
  const double largest_entry = std::max({Abs(m.a), Abs(m.b), Abs(m.c), Abs(m.d)}).ToDouble();
  if (width * largest_entry >= kWidestLine * kLargestValue) ThrowError(ctx, RuntimeCode::LimitExceeded);
  return width;
}

/// Sets the rectangle of user space outside which the centre line leaves no mark in the clip.
void StrokeCullRect(StrokeJob& job, const IntRect& clip, const Matrix& m) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  job.cull_low = {-kInfinity, -kInfinity};
  job.cull_high = {kInfinity, kInfinity};

  const Vector2 x_axis = Vector2::From({m.a, m.b});
  const Vector2 y_axis = Vector2::From({m.c, m.d});
  const double determinant = CrossProduct(x_axis, y_axis);
  const double miter =
      job.params.join == LineJoin::Miter ? std::max(job.params.miter_limit.ToDouble(), 1.0) : 1;
  if (determinant == 0 || miter > kLongestCulledMiter) return;

  std::swap(job.cull_low, job.cull_high);
  const double reach = 4 * miter * job.half_width;
  for (const double x : {clip.x0, clip.x1}) {
    for (const double y : {clip.y0, clip.y1}) {
      const Vector2 corner = Vector2{x, y} - Vector2::From({m.e, m.f});
      const Vector2 p = 1 / determinant * Vector2{CrossProduct(corner, y_axis), CrossProduct(x_axis, corner)};
      job.cull_low = {std::min(job.cull_low.x, p.x - reach), std::min(job.cull_low.y, p.y - reach)};
      job.cull_high = {std::max(job.cull_high.x, p.x + reach), std::max(job.cull_high.y, p.y + reach)};
    }
  }
}

/// 0 inside the rectangle, and another number for each of the regions around it.
int PointRegion(Vector2 p, Vector2 low, Vector2 high) {
  return (p.x < low.x) | (p.x > high.x) << 1 | (p.y < low.y) << 2 | (p.y > high.y) << 3;
}

}  // namespace

StrokeJob::StrokeJob(AppContext& ctx, const StrokeParams& params, const IntRect& clip, const Matrix& matrix)
    : params(params), work(ctx) {
  const ScaleFactors scale = MatrixScaleFactors(matrix);
  pixel = scale.major > 0_fx ? 1 / scale.major.ToDouble() : kLargestValue;
  tolerance = std::max(kTolerance * pixel, kLeastTolerance);
  half_width = EffectiveWidth(ctx, params, matrix, scale.minor) / 2;
  StrokeCullRect(*this, clip, matrix);
}

bool StrokeJob::Culls(std::initializer_list<Vector2> points) const {
  const int region = PointRegion(*points.begin(), cull_low, cull_high);
  return region != 0 && std::ranges::all_of(
                            points, [&](Vector2 p) { return PointRegion(p, cull_low, cull_high) == region; });
}

}  // namespace qv::im::stroker
