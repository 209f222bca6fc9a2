/*
 * Builds painters whose planes are fixed before any painting starts, so that constant values cost
 * one stored sample and no work per row. The full and empty painters are shared statics; the
 * others are allocated through the walkers, together with the planes they point to.
 */
#include "im/painters.h"

namespace qv::im {
namespace {

// Painters with fixed planes have no state, so everyone can share these.
constinit FastPixelBufferRasterPainter full_coverage_painter(kFullPlanes);
constinit FastPixelBufferRasterPainter empty_painter(kEmptyPlanes);

/// A plane that is one sample everywhere.
struct ConstantPlane {
  explicit ConstantPlane(uint8_t value) : sample(value) {}

  uint8_t sample;
  // Points into this object, so a copy's plane would still refer to the original's sample.
  PlaneDescriptor plane{&sample};
};

}  // namespace

RasterPainter& MakeFastPixelBufferPainter(PlaneWalkerGroup& walkers, const PlaneSet& planes,
                                          const IntRect& bounds) {
  return walkers.New<FastPixelBufferRasterPainter>(planes, bounds);
}

RasterPainter& MakeFullCoveragePainter() { return full_coverage_painter; }

RasterPainter& MakeEmptyPainter() { return empty_painter; }

RasterPainter& MakeOpacityPainter(PlaneWalkerGroup& walkers, Fixed16_16 alpha) {
  const uint8_t opacity = ByteFromFixed(ClampToUnit(alpha));
  // Needs no allocation: an alpha of 1.5 is held to 1, which is already the full sample.
  if (opacity == kFullSample) return MakeFullCoveragePainter();
  return MakeFastPixelBufferPainter(walkers, {&kFullPlane, &walkers.New<ConstantPlane>(opacity).plane});
}

RasterPainter& MakeConstantShapePainter(PlaneWalkerGroup& walkers, Fixed16_16 coverage) {
  return MakeFastPixelBufferPainter(
      walkers, {&walkers.New<ConstantPlane>(ByteFromFixed(ClampToUnit(coverage))).plane});
}

RasterPainter& MakeSolidColorPainter(PlaneWalkerGroup& walkers, DeviceColor color) {
  return MakeFastPixelBufferPainter(walkers,
                                    {&kFullPlane, &kFullPlane, &walkers.New<SolidColorPlane>(color).Plane()});
}

const PlaneSet& MakeRowBufferPlanes(PlaneWalkerGroup& walkers, PixelBufferLayout layout,
                                    const IntRect& band) {
  // Gives the buffer a height of 1 and a row stride of 0, so every y leads to the same row and
  // each new row overwrites the last.
  layout.constant_in_y = true;
  return walkers.New<PixelBuffer>(walkers.Context(), walkers.Heap(), band, layout).WritePlanes();
}

}  // namespace qv::im
