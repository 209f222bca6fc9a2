#include "im/transparency_group.h"

#include "im/pixel_producers.h"

namespace qv::im {
namespace {

PixelBufferLayout OneRowOf(PixelBufferLayout layout) {
  layout.constant_in_y = true;
  return layout;
}

}  // namespace

RasterPainter& PageBackdrop::MakePainter(PlaneWalkerGroup& walkers) const {
  return MakeFastPixelBufferPainter(walkers, {.opacity = &kEmptyPlane, .color = &paper_.Plane()});
}

RasterPainter& IsolatedBackdrop::MakePainter(PlaneWalkerGroup& /*walkers*/) const {
  return MakeEmptyPainter();
}

TransparencyGroup::TransparencyGroup(AppContext& ctx, TransientHeap& heap, const IntRect& band,
                                     PixelBuffer& destination, const TransparencyBackdrop& backdrop)
    : band_(IntersectRect(band, destination.Bounds())),
      destination_(destination),
      scratch_(ctx, heap, band_, OneRowOf(destination.Layout())) {
  PlaneWalkerGroup walkers(ctx, heap);
  RasterPainter& painter = backdrop.MakePainter(walkers);
  const IntRect area = IntersectRect(band_, painter.Bounds());
  for (int32_t y = area.y0; y < area.y1; ++y) {
    walkers.SetRow(y);
    walkers.ForEachRun(painter, {y, area.x0, area.x1}, [&](PixelRun run) {
      painter.Produce(run);
      PlaneCopier{painter.Planes()}.Produce(destination.WritePlanes(), run);
    });
  }
}

RasterPainter& TransparencyGroup::MakePainter(PlaneWalkerGroup& walkers) const {
  return MakeFastPixelBufferPainter(walkers, destination_.ReadPlanes(), band_);
}

}  // namespace qv::im
