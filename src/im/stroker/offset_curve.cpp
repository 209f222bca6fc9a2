#include "im/stroker/offset_curve.h"

#include <algorithm>
#include <array>
#include <span>

#include "runtime/vectorize.h"

namespace qv::im::stroker::stroker_detail {
namespace {

constexpr double kRawUnit = 1.0 / Fixed16_16::kOneRaw;
constexpr double kShortestPiece = 1.0 / 256;

/// The border is sampled at k/7 of a piece, for k from 1 to 6. These are the least-squares weights of the
/// samples in the first inner control point; those of the second are the same in reverse.
constexpr size_t kSamples = 6;
constexpr std::array<double, kSamples> kFitWeights = {69284 * kRawUnit, 76930 * kRawUnit,  46063 * kRawUnit,
                                                      -188 * kRawUnit,  -38701 * kRawUnit, -46347 * kRawUnit};

using Samples = std::span<const Vector2, kSamples>;

/// Coordinate by coordinate, which needs no branch.
Vector2 Choose(bool condition, Vector2 a, Vector2 b) { return {condition ? a.x : b.x, condition ? a.y : b.y}; }

constexpr double SampleParameter(size_t index) { return static_cast<double>(index + 1) / (kSamples + 1); }

Cubic LeastSquaresCubic(Vector2 start, Samples samples, Vector2 end) {
  // Measured from the start, the rounding of the weights scales with the piece and not with its position.
  Cubic fit = {start, start, start, end};
  for (size_t k = 0; k < kSamples; ++k) {
    const double t = SampleParameter(k);
    const Vector2 residual = samples[k] - start - t * t * t * (end - start);
    fit.p1 = fit.p1 + kFitWeights[k] * residual;
    fit.p2 = fit.p2 + kFitWeights[kSamples - 1 - k] * residual;
  }
  return fit;
}

/// Whether the curve stops or turns back anywhere, seen along a direction.
bool TurnsBack(const Cubic& curve, Vector2 direction) {
  const double first = DotProduct(curve.p1 - curve.p0, direction);
  const double middle = DotProduct(curve.p2 - curve.p1, direction);
  const double last = DotProduct(curve.p3 - curve.p2, direction);
  return first * last <= 0 || (first * middle < 0 && middle * middle >= first * last);
}

/// Moves the inner control points along a unit direction until they lie strictly between the ends.
void KeepBetweenEnds(Cubic& curve, Vector2 direction) {
  constexpr double kMargin = 0.001;
  const double span = DotProduct(curve.p3 - curve.p0, direction);
  const double near = kMargin * span;
  const double far = span - near;
  for (Vector2* control : {&curve.p1, &curve.p2}) {
    const double along = DotProduct(*control - curve.p0, direction);
    *control = *control + (std::clamp(along, std::min(near, far), std::max(near, far)) - along) * direction;
  }
}

}  // namespace

OffsetCurve::OffsetCurve(const StrokeJob& job, const StrokeSegment& segment)
    : job_(job), curve_(segment.curve), t_(segment.t0), end_(segment.t1) {}

std::optional<OffsetPiece> OffsetCurve::OffsetCurveStep() {
  double to = end_;
  std::optional<OffsetPiece> piece = FitOffsetPiece(t_, to);
  while (!piece && to - t_ >= kShortestPiece) {
    to = (t_ + to) / 2;
    piece = FitOffsetPiece(t_, to);
  }
  t_ = to;
  at_end_ = to == end_;
  return piece;
}

inline Vector2 OffsetCurve::OffsetNormal(double t) const {
  // Where the curve stands still, its direction is that of the first derivative that rounding has not
  // drowned. The curve is monotonic, so its chord tells forwards from backwards.
  constexpr double kShortestTangent = 16 * kRawUnit;
  const Vector2 chord = curve_.p3 - curve_.p0;
  const Vector2 first = curve_.Derivative(t);
  const Vector2 second = curve_.SecondDerivative(t);
  const Vector2 derivative = Choose(first.ManhattanLength() > kShortestTangent, first, second);
  const Vector2 tangent = Choose(derivative.ManhattanLength() > 2 * kShortestTangent, derivative, chord);
  return WithLength(tangent.TurnedLeft(), DotProduct(tangent, chord) < 0 ? -job_.half_width : job_.half_width);
}

[[gnu::flatten]] QV_VECTORIZED std::optional<OffsetPiece> OffsetCurve::FitOffsetPiece(double from,
                                                                                      double to) const {
  const double tolerance = job_.tolerance + 16 * kRawUnit;

  // The two ends and the samples between them are found in one loop, which fills whole vectors.
  std::array<double, kSamples + 2> parameters = {from};
  for (size_t k = 0; k < kSamples; ++k) parameters[k + 1] = from + (to - from) * SampleParameter(k);
  parameters.back() = to;
  std::array<Vector2, kSamples + 2> centers, normals, border;
#pragma GCC unroll 1
  for (size_t k = 0; k < parameters.size(); ++k) {
    centers[k] = curve_.At(parameters[k]);
    normals[k] = OffsetNormal(parameters[k]);
    border[k] = centers[k] + normals[k];
  }
  const Vector2 start_center = centers.front();
  const Vector2 end_center = centers.back();
  const Vector2 start = border.front();
  const Vector2 end = border.back();

  // Only the tail of a curve is cut short for being out of sight: anything earlier would make the visible
  // pieces after it depend on the clip, and a scrolled page would show seams.
  if ((end - start).ManhattanLength() < tolerance ||
      (to == end_ && job_.Culls({job_.from_pen(start_center), job_.from_pen(end_center)}))) {
    return OffsetPiece{start_center, end_center, {start, start, end, end}, true};
  }

  const Samples samples = std::span(border).subspan<1, kSamples>();
  Cubic fit = LeastSquaresCubic(start, samples, end);

  for (Vector2 normal : {normals.front(), normals.back()}) {
    const Vector2 tangent = 1 / job_.half_width * normal.TurnedRight();
    if (!TurnsBack(fit, tangent)) continue;
    KeepBetweenEnds(fit, tangent);
    if (TurnsBack(fit, tangent)) return std::nullopt;
  }
  for (size_t k = 0; k < kSamples; ++k) {
    if ((fit.At(SampleParameter(k)) - samples[k]).ManhattanLength() > tolerance) return std::nullopt;
  }
  return OffsetPiece{start_center, end_center, fit, false};
}

}  // namespace qv::im::stroker::stroker_detail
