#include "im/stroker/stroke_job.h"

#include <algorithm>
#include <cmath>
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

/// A pen that is round in user space keeps the thinnest line a quarter of a pixel thick across the direction
/// that the device squeezes most, and so makes it far thicker along the one that it squeezes least. Where
/// that matters, the pen becomes an ellipse: a quarter of a pixel across a line that is thinner than that,
/// and the line's own width where it is not. Returns how much the pen's space shrinks user space across the
/// line, 1 when the pen stays round.
double ShapePen(StrokeJob& job, const Matrix& m, ScaleFactors scale, double effective_width) {
  job.half_width = effective_width / 2;
  constexpr double kRound = 1 - 1e-9;
  const double width = job.params.width.ToDouble();
  if (scale.major == scale.minor || width * scale.minor.ToDouble() >= kThinnestLine) return 1;
  const double a = m.a.ToDouble(), b = m.b.ToDouble(), c = m.c.ToDouble(), d = m.d.ToDouble();
  // The squared stretches are the eigenvalues of the matrix's transpose times itself.
  const double xx = a * a + b * b, yy = c * c + d * d, xy = a * c + b * d;
  const double mean = (xx + yy) / 2;
  const double spread = std::hypot((xx - yy) / 2, xy);
  const double major = std::sqrt(mean + spread);
  const double minor = std::sqrt(std::max(mean - spread, 0.0));
  if (!(minor > 0) || width * minor >= kThinnestLine) return 1;

  const double pen_width = std::max(width, kThinnestLine / major);
  const double squeeze = pen_width * minor / std::max(width * minor, kThinnestLine);
  if (squeeze >= kRound) return 1;

  // Along the direction that is stretched most the pen keeps its user-space width; across it, it shrinks.
  const double angle = std::atan2(2 * xy, xx - yy) / 2;
  const Vector2 across{-std::sin(angle), std::cos(angle)};
  const auto scaled_across = [&](double factor) {
    return LinearMap{1 + (factor - 1) * across.x * across.x, (factor - 1) * across.x * across.y,
                     (factor - 1) * across.x * across.y, 1 + (factor - 1) * across.y * across.y, false};
  };
  job.to_pen = scaled_across(squeeze);
  job.from_pen = scaled_across(1 / squeeze);
  job.half_width = pen_width / 2;
  return squeeze;
}

/// Sets the rectangle of user space outside which the centre line leaves no mark in the clip.
void StrokeCullRect(StrokeJob& job, const IntRect& clip, const Matrix& m, double squeeze) {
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
  const double reach = 4 * miter * job.half_width / squeeze;
  for (const double x : {clip.x0, clip.x1}) {
    for (const double y : {clip.y0, clip.y1}) {
      const Vector2 corner = Vector2{x, y} - Vector2::From({m.e, m.f});
      const Vector2 p = 1 / determinant * Vector2{CrossProduct(corner, y_axis), CrossProduct(x_axis, corner)};
      job.cull_low = {std::min(job.cull_low.x, p.x - reach), std::min(job.cull_low.y, p.y - reach)};
      job.cull_high = {std::max(job.cull_high.x, p.x + reach), std::max(job.cull_high.y, p.y + reach)};
    }
  }
}

}  // namespace

StrokeJob::StrokeJob(AppContext& ctx, const StrokeParams& params, const IntRect& clip, const Matrix& matrix)
    : params(params), work(ctx) {
  const ScaleFactors scale = MatrixScaleFactors(matrix);
  pixel = scale.major > 0_fx ? 1 / scale.major.ToDouble() : kLargestValue;
  // The pen's space is squeezed only where user space is stretched least, so a pixel spans as much of it.
  tolerance = std::max(kTolerance * pixel, kLeastTolerance);
  const double squeeze = ShapePen(*this, matrix, scale, EffectiveWidth(ctx, params, matrix, scale.minor));
  StrokeCullRect(*this, clip, matrix, squeeze);
}

}  // namespace qv::im::stroker
