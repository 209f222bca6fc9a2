#pragma once

#include <algorithm>

#include "im/pixel_buffer.h"
#include "im/pixel_producers.h"
#include "im/raster_painter.h"

// Painters made of painters. At each run a composition looks at its inputs' planes: where a full or an empty
// one decides the matter it passes on another's planes untouched, and only otherwise runs its producer into
// `result`. The inputs must have been built first, and `result` must span the columns that will be asked for.
namespace qv::im {

/// A source times the shape of a mask.
class MultiplierRasterPainter final : public RasterPainter {
 public:
  MultiplierRasterPainter(PlaneWalkerGroup& walkers, RasterPainter& mask, RasterPainter& source,
                          const PlaneSet& result, const IntRect& bounds);

  void SetX(int32_t x) override;
  void Produce(PixelRun run) override;

 private:
  RasterPainter& mask_;
  RasterPainter& source_;
  const PlaneSet& result_;
};

/// A source laid over a backdrop.
class CompositorRasterPainter final : public RasterPainter {
 public:
  CompositorRasterPainter(PlaneWalkerGroup& walkers, const PlaneSet& backdrop, RasterPainter& source,
                          const PlaneSet& result)
      : RasterPainter(walkers), backdrop_(backdrop), source_(source), result_(result) {}

  void SetX(int32_t x) override;
  void Produce(PixelRun run) override;

 private:
  const PlaneSet& backdrop_;
  RasterPainter& source_;
  const PlaneSet& result_;
};

/// A target, moved towards the picture of `inner` as far as `weight` says. The producer tells what in the
/// weight counts.
template <typename Producer>
class BlendingRasterPainter final : public RasterPainter {
 public:
  BlendingRasterPainter(PlaneWalkerGroup& walkers, RasterPainter& weight, const PlaneSet& target,
                        RasterPainter& inner, const PlaneSet& result)
      : RasterPainter(walkers), weight_(weight), target_(target), inner_(inner), result_(result) {}

  void SetX(int32_t /*x*/) override {
    if (weight_.Planes().shape == &kEmptyPlane) return SetSpan(target_, weight_.NextChangeX());
    const bool passes_inner = Producer::IsFull(weight_.Planes());
    SetSpan(passes_inner ? inner_.Planes() : result_, std::min(weight_.NextChangeX(), inner_.NextChangeX()));
  }

  void Produce(PixelRun run) override {
    if (weight_.Planes().shape == &kEmptyPlane) return;
    inner_.Produce(run);
    if (Producer::IsFull(weight_.Planes())) return;
    weight_.Produce(run);
    Producer{weight_.Planes(), target_, inner_.Planes()}.Produce(result_, run);
  }

 private:
  RasterPainter& weight_;
  const PlaneSet& target_;
  RasterPainter& inner_;
  const PlaneSet& result_;
};

/// Applies a constant or painted alpha to a composite.
using MaskerRasterPainter = BlendingRasterPainter<Masker>;

/// Limits a result to the coverage of a mark.
using ClipperRasterPainter = BlendingRasterPainter<Clipper>;

/// `source` times the shape of `mask` within `band`, which must be finite, with a row of its own for the
/// result. The layout says what the user will read: kShapeLayout for coverage, kTranslucentLayout for a
/// colour source, kPageLayout for a surface encoder.
RasterPainter& ComposePainter(PlaneWalkerGroup& walkers, const PixelBufferLayout& layout, const IntRect& band,
                              RasterPainter& mask, RasterPainter& source);

}  // namespace qv::im
