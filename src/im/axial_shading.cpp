#include <limits>

#include "im/painters.h"
#include "im/shading.h"
#include "im/smooth_shade_sampler.h"

namespace qv::im {
namespace {

class AxialShadeSampler final : public SmoothShadeSampler {
 public:
  AxialShadeSampler(PlaneWalkerGroup& walkers, const IntRect& band, const SmoothShade& shade,
                    const AxialShadingParams& axis)
      : SmoothShadeSampler(walkers, band, shade), start_(Vector2::From(axis.start)) {
    const Vector2 direction = Vector2::From(axis.end) - start_;
    gradient_ = 1 / DotProduct(direction, direction) * direction;
    per_pixel_ = DotProduct(Step(), gradient_);
  }

  void SetX(int32_t x) override {
    position_ = PositionAt(x);
    if (position_ < 0) return SetBeyond(End::Start, RunEnd(x, PixelsTo(0)));
    if (position_ > 1) return SetBeyond(End::Finish, RunEnd(x, PixelsTo(1)));
    SetGradient(RunEnd(x, PixelsTo(per_pixel_ > 0 ? 1 : 0)));
  }

  void Produce(PixelRun run) override {
    if (!IsGradient()) return;
    FillGradient(
        run, [first = PositionAt(0), per_pixel = per_pixel_](int32_t x) { return first + x * per_pixel; });
  }

 private:
  double PositionAt(int32_t x) const { return DotProduct(PointAt(x) - start_, gradient_); }

  /// Infinite if the row does not lead there.
  double PixelsTo(double position) const {
    const double distance = position - position_;
    return per_pixel_ == 0 || distance * per_pixel_ < 0 ? std::numeric_limits<double>::infinity()
                                                        : distance / per_pixel_;
  }

  Vector2 start_;
  Vector2 gradient_;     ///< Of the position, which is 0 at the start of the axis and 1 at its end.
  double per_pixel_;     ///< What a step along the row adds to the position.
  double position_ = 0;  ///< Of the current pixel.
};

}  // namespace

RasterPainter& MakeAxialShadingPainter(PlaneWalkerGroup& walkers, const IntRect& band,
                                       const SmoothShade& shade, const AxialShadingParams& axis) {
  if (!CanSample(shade, band) || axis.start == axis.end) return MakeEmptyPainter();
  return LimitToBBox(walkers, shade, walkers.New<AxialShadeSampler>(walkers, band, shade, axis));
}

}  // namespace qv::im
