#include <algorithm>
#include <cmath>
#include <limits>

#include "im/painters.h"
#include "im/shading.h"
#include "im/smooth_shade_sampler.h"

namespace qv::im {
namespace {

struct Circle {
  Vector2 centre;
  double radius;
};

/// The points p with DotProduct(p, normal) <= offset.
struct HalfPlane {
  Vector2 normal;
  double offset;
};

/// Tests a pixel against boundaries, and keeps track of how far along its row all the answers hold.
class Probe {
 public:
  Probe(Vector2 point, Vector2 step) : point_(point), step_(step) {}

  double PixelsToBoundary() const { return pixels_; }

  bool IsInside(const HalfPlane& half) {
    const double depth = half.offset - DotProduct(point_, half.normal);
    if (const double approach = DotProduct(step_, half.normal); approach != 0) CrossesAfter(depth / approach);
    return depth >= 0;
  }

  bool IsInside(const Circle& circle) {
    const Vector2 p = point_ - circle.centre;
    const double a = DotProduct(step_, step_);
    const double b = DotProduct(p, step_);
    const double c = DotProduct(p, p) - circle.radius * circle.radius;
    if (const double discriminant = b * b - a * c; discriminant >= 0) {
      CrossesAfter((-b - std::sqrt(discriminant)) / a);
      CrossesAfter((-b + std::sqrt(discriminant)) / a);
    }
    return c <= 0;
  }

 private:
  void CrossesAfter(double pixels) {
    if (pixels >= 0) pixels_ = std::min(pixels_, pixels);
  }

  Vector2 point_;
  Vector2 step_;
  double pixels_ = std::numeric_limits<double>::infinity();
};

/// A point has the colour of the last circle through it, as the circles go from the start, at position 0, to
/// the end, at position 1. The positions of those circles are the roots of a·s² − 2·b·s + c.
///
/// Points are taken relative to the centre of the start circle.
class RadialShadeSampler final : public SmoothShadeSampler {
 public:
  RadialShadeSampler(PlaneWalkerGroup& walkers, const IntRect& band, const SmoothShade& shade,
                     const RadialShadingParams& circles)
      : SmoothShadeSampler(walkers, band, shade),
        origin_(Vector2::From(circles.start_centre)),
        start_{{}, std::max(0.0, circles.start_radius.ToDouble())},
        end_{Vector2::From(circles.end_centre) - origin_, std::max(0.0, circles.end_radius.ToDouble())},
        growth_(end_.radius - start_.radius),
        a_(DotProduct(end_.centre, end_.centre) - growth_ * growth_) {
    if (std::abs(a_) < kNegligible * growth_ * growth_) a_ = 0;
    if (IsCone()) FindTangents();
  }

  void SetX(int32_t x) override {
    Probe probe(PointAt(x) - origin_, Step());
    const Zone zone = IsCone() ? ClassifyInCone(probe) : ClassifyNested(probe);
    const int32_t run_end = RunEnd(x, probe.PixelsToBoundary());
    switch (zone) {
      case Zone::Outside: return SetOutside(run_end);
      case Zone::BeyondStart: return SetBeyond(End::Start, run_end);
      case Zone::BeyondEnd: return SetBeyond(End::Finish, run_end);
      case Zone::UpperRoot: root_sign_ = 1; break;
      case Zone::LowerRoot: root_sign_ = -1; break;
    }
    SetGradient(run_end);
  }

  void Produce(PixelRun run) override {
    if (!IsGradient()) return;
    const Vector2 point = PointAt(0) - origin_;
    const Vector2 step = Step();
    const auto b = [first = DotProduct(point, end_.centre) + start_.radius * growth_,
                    slope = DotProduct(step, end_.centre)](double x) { return first + x * slope; };
    const auto c = [first = DotProduct(point, point) - start_.radius * start_.radius,
                    slope = 2 * DotProduct(point, step),
                    curve = DotProduct(step, step)](double x) { return first + x * (slope + x * curve); };
    if (a_ == 0) return FillGradient(run, [=](double x) { return c(x) / (2 * b(x)); });
    FillGradient(run, [b, c, a = a_, inverse_a = 1 / a_, sign = root_sign_](double x) {
      return (b(x) + sign * std::sqrt(std::max(0.0, b(x) * b(x) - a * c(x)))) * inverse_a;
    });
  }

 private:
  /// Below this share of its terms, `a` is rounding: one circle touches the other from inside.
  static constexpr double kNegligible = 1e-9;

  /// The roots are named for the sign before the square root.
  enum class Zone { Outside, BeyondStart, BeyondEnd, UpperRoot, LowerRoot };

  /// Whether neither circle holds the other.
  bool IsCone() const { return a_ > 0; }

  void FindTangents() {
    const double distance = end_.centre.Length();
    const Vector2 axis = WithLength(end_.centre, 1);
    const double sine = -growth_ / distance;
    const double cosine = std::sqrt(a_) / distance;
    left_tangent_ = {sine * axis + cosine * axis.TurnedLeft(), start_.radius};
    right_tangent_ = {sine * axis + cosine * axis.TurnedRight(), start_.radius};
    start_chord_ = {-axis, -start_.radius * sine};
    end_chord_ = {axis, distance + end_.radius * sine};
  }

  Zone ClassifyInCone(Probe& probe) const {
    if (!probe.IsInside(left_tangent_) || !probe.IsInside(right_tangent_)) return Zone::Outside;
    const bool in_start = probe.IsInside(start_);
    if (probe.IsInside(end_)) {
      if (Extends(End::Finish)) return Zone::BeyondEnd;
      return in_start ? Zone::BeyondStart : Zone::LowerRoot;
    }
    if (!in_start && !probe.IsInside(start_chord_)) return Zone::BeyondStart;
    return probe.IsInside(end_chord_) ? Zone::UpperRoot : Zone::BeyondEnd;
  }

  Zone ClassifyNested(Probe& probe) const {
    const bool grows = growth_ > 0;
    if (!probe.IsInside(grows ? end_ : start_)) return grows ? Zone::BeyondEnd : Zone::BeyondStart;
    if (probe.IsInside(grows ? start_ : end_)) return grows ? Zone::BeyondStart : Zone::BeyondEnd;
    // The other root is a circle of negative radius.
    return grows ? Zone::LowerRoot : Zone::UpperRoot;
  }

  const Vector2 origin_;
  const Circle start_;
  const Circle end_;
  const double growth_;
  double a_;

  // A cone lies between the two tangents of its circles. The chords join each circle's points of contact.
  HalfPlane left_tangent_{};
  HalfPlane right_tangent_{};
  HalfPlane start_chord_{};
  HalfPlane end_chord_{};

  double root_sign_ = 1;  ///< Of the current run.
};

}  // namespace

RasterPainter& MakeRadialShadingPainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                        const SmoothShade& shade, const RadialShadingParams& circles) {
  if (!CanSample(shade, band)) return MakeEmptyPainter();
  return LimitToBBox(walkers, shade, walkers.New<RadialShadeSampler>(walkers, band, shade, circles));
}

}  // namespace qv::im
