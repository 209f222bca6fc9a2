#include "im/mark.h"

#include <algorithm>

#include "im/compositions.h"
#include "im/lergb_rows.h"

namespace qv::im {
namespace {

/// Calls visit(PixelRun) for the runs of `painter` in `area` that are inside the clip. A row that is clipped
/// away entirely is never set, so no path is scanned there.
template <typename Visitor>
void ForEachClippedRun(PlaneWalkerGroup& walkers, const RasterPainter& painter, const IntRect area,
                       const ClipRegion& clip, Visitor visit) {
  const bool is_rectangular = clip.IsRectangular();
  for (int32_t y = area.y0; y < area.y1; ++y) {
    if (is_rectangular) {
      walkers.SetRow(y);
      walkers.ForEachRun(painter, {y, area.x0, area.x1}, visit);
    } else if (const std::span<const ClipSpan> spans = clip.Row(y); !spans.empty()) {
      walkers.SetRow(y);
      for (const ClipSpan& span : spans) {
        walkers.ForEachRun(painter, {y, std::max(span.x0, area.x0), std::min(span.x1, area.x1)}, visit);
      }
    }
  }
}

bool IsOpaqueLERGB(const PlaneSet& planes) {
  return !planes.shape && !planes.opacity && planes.color && planes.color->layout.IsLERGB();
}

/// Whether the mark has the same colour and alpha everywhere.
bool IsSolid(const Mark& mark) {
  const PlaneSet& source = mark.source.Planes();
  const PlaneSet& mask = mark.mask.Planes();
  return mark.source.HasFixedPlanes() && mark.mask.HasFixedPlanes() && source.opacity == &kFullPlane &&
         source.Color().layout.IsConstant() && mask.shape == &kFullPlane &&
         mask.Opacity().layout.IsConstant();
}

/// Nearly every mark of a page: nothing is left to choose but by the coverage, so no composition is built.
void PaintSolid(const PlaneDescriptor page, PlaneWalkerGroup& walkers, const IntRect& area,
                const ClipRegion& clip, const Mark& mark) {
  const LERGBChunkyReplicatedAlphaInPlaceClipper clipper(DeviceColor::At(mark.source.Planes().Color(), 0, 0),
                                                         *mark.mask.Planes().Opacity().At(0, 0));
  RasterPainter& coverage = mark.coverage;
  ForEachClippedRun(walkers, coverage, area, clip, [&](PixelRun run) {
    const PlaneDescriptor& shape = coverage.Planes().Shape();
    if (&shape == &kEmptyPlane) return;
    uint8_t* pixels = page.LERGBPixelAt(run.x0, run.y);
    if (&shape == &kFullPlane) return clipper.Fill(pixels, run.Length());
    coverage.Produce(run);
    clipper.Blend(pixels, run.Length(), shape.At(run.x0, run.y), shape.layout.pixel_stride);
  });
}

void PaintComposed(TransparencyGroup& group, PlaneWalkerGroup& walkers, const IntRect& area,
                   const ClipRegion& clip, const Mark& mark) {
  const PlaneSet& target = group.Destination().ReadPlanes();
  const PlaneSet& destination = group.Destination().WritePlanes();
  CompositorRasterPainter compositor(walkers, target, mark.source, group.ScratchPlanes());
  MaskerRasterPainter masker(walkers, mark.mask, target, compositor, group.ScratchPlanes());
  ClipperRasterPainter clipper(walkers, mark.coverage, target, masker, destination);
  ForEachClippedRun(walkers, clipper, area, clip, [&](PixelRun run) {
    if (&clipper.Planes() == &target) return;
    clipper.Produce(run);
    PlaneCopier{clipper.Planes()}.Produce(destination, run);
  });
}

}  // namespace

IntRect PaintComposition(TransparencyGroup& group, PlaneWalkerGroup& walkers, const ClipRegion& clip,
                         const Mark& mark) {
  IntRect area = IntersectRect(group.Bounds(), clip.Bounds());
  for (const RasterPainter* painter : {&mark.coverage, &mark.mask, &mark.source}) {
    area = IntersectRect(area, painter->Bounds());
  }
  if (area.IsEmpty()) return {};
  group.Reach(area);

  const PlaneSet& destination = group.Destination().WritePlanes();
  if (IsOpaqueLERGB(destination) && IsSolid(mark)) {
    PaintSolid(*destination.color, walkers, area, clip, mark);
  } else {
    PaintComposed(group, walkers, area, clip, mark);
  }
  return area;
}

}  // namespace qv::im
