/*
 * Combines painters run by run, mixing pixels only where neither input settles the result. SetX
 * picks the planes for the coming run, and Produce then fills just the inputs and the buffer which
 * that choice needs. The inputs must therefore still stand at the same run when Produce is called.
 */
#include "im/compositions.h"

#include "im/painters.h"

namespace qv::im {

MultiplierRasterPainter::MultiplierRasterPainter(PlaneWalkerGroup& walkers, RasterPainter& mask,
                                                 RasterPainter& source, const PlaneSet& result,
                                                 const IntRect& bounds)
    : RasterPainter(walkers), mask_(mask), source_(source), result_(result) {
  SetBounds(bounds);
}

void MultiplierRasterPainter::SetX(int32_t /*x*/) {
  const PlaneDescriptor* shape = mask_.Planes().shape;
  // The source cannot show here, so its changes are ignored and the span may reach past them.
  if (shape == &kEmptyPlane) return SetSpan(kEmptyPlanes, mask_.NextChangeX());
  SetSpan(shape == &kFullPlane ? source_.Planes() : result_,
          std::min(mask_.NextChangeX(), source_.NextChangeX()));
}

void MultiplierRasterPainter::Produce(PixelRun run) {
  const PlaneDescriptor* shape = mask_.Planes().shape;
  if (shape == &kEmptyPlane) return;
  // Even a full mask needs the source produced, as its planes are passed on; only a partial mask
  // needs its own samples.
  source_.Produce(run);
  if (shape == &kFullPlane) return;
  mask_.Produce(run);
  Multiplier{mask_.Planes(), source_.Planes()}.Produce(result_, run);
}

void CompositorRasterPainter::SetX(int32_t /*x*/) {
  const PlaneSet& source = source_.Planes();
  // Planes are compared by address: a source whose samples merely all happen to be full is still
  // mixed with a backdrop that is not empty.
  const bool only_source = backdrop_.opacity == &kEmptyPlane || source.opacity == &kFullPlane;
  const bool only_backdrop = source.opacity == &kEmptyPlane;
  SetSpan(only_source ? source : only_backdrop ? backdrop_ : result_, source_.NextChangeX());
}

void CompositorRasterPainter::Produce(PixelRun run) {
  if (&Planes() == &backdrop_) return;
  source_.Produce(run);
  if (&Planes() == &result_) Compositor{backdrop_, source_.Planes()}.Produce(result_, run);
}

RasterPainter& ComposePainter(PlaneWalkerGroup& walkers, const PixelBufferLayout& layout, const IntRect& band,
                              RasterPainter& mask, RasterPainter& source) {
  const IntRect bounds = IntersectRect(band, IntersectRect(mask.Bounds(), source.Bounds()));
  return walkers.New<MultiplierRasterPainter>(walkers, mask, source,
                                              MakeRowBufferPlanes(walkers, layout, bounds), bounds);
}

}  // namespace qv::im
