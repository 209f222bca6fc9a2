#include "im/mark.h"

#include <algorithm>

#include "im/compositions.h"
#include "im/lergb_rows.h"
#include "im/pixel_arithmetic.h"

namespace qv::im {
namespace {

/// The coverage of a mark times that of the clip, in a span of the clip that the mark loop names. Where the
/// span is whole it passes the mark's own coverage on untouched.
class ClippedCoverage final : public RasterPainter {
 public:
  ClippedCoverage(PlaneWalkerGroup& walkers, RasterPainter& coverage, const IntRect& area)
      : RasterPainter(walkers),
        coverage_(coverage),
        product_{walkers.Heap().NewArray<uint8_t>(area.Width()).data(), area.x0, 0, MaskLayout()} {
    SetBounds(coverage.Bounds());
  }

  void Enter(const ClipSpan& span) { span_ = &span; }

  void SetX(int32_t /*x*/) override {
    const PlaneSet& planes = coverage_.Planes();
    const bool passes = !span_->coverage || &planes.Shape() == &kEmptyPlane;
    SetSpan(passes ? planes : product_planes_, coverage_.NextChangeX());
  }

  void Produce(PixelRun run) override {
    const PlaneDescriptor& shape = coverage_.Planes().Shape();
    if (&shape == &kEmptyPlane || (&shape == &kFullPlane && !span_->coverage)) return;
    coverage_.Produce(run);
    if (!span_->coverage) return;
    const uint8_t* clip = span_->coverage + (run.x0 - span_->x0);
    uint8_t* out = product_.At(run.x0, run.y);
    if (&shape == &kFullPlane) {
      std::copy_n(clip, run.Length(), out);
      return;
    }
    const uint8_t* in = shape.At(run.x0, run.y);
    for (ptrdiff_t i = 0; i < run.Length(); ++i, in += shape.layout.pixel_stride) out[i] = Mul(*in, clip[i]);
  }

 private:
  RasterPainter& coverage_;
  PlaneDescriptor product_;
  PlaneSet product_planes_{&product_, &product_, nullptr};
  const ClipSpan* span_ = nullptr;
};

/// Calls visit(PixelRun) for the runs of `painter` in `area` that are inside the clip. A row that is clipped
/// away entirely is never set, so no path is scanned there. `clipped`, when the clip has partial coverage,
/// is told the span of each run.
template <typename Visitor>
void ForEachClippedRun(PlaneWalkerGroup& walkers, const RasterPainter& painter, const IntRect area,
                       const ClipRegion& clip, ClippedCoverage* clipped, Visitor visit) {
  const bool is_rectangular = clip.IsRectangular();
  for (int32_t y = area.y0; y < area.y1; ++y) {
    if (is_rectangular) {
      walkers.SetRow(y);
      walkers.ForEachRun(painter, {y, area.x0, area.x1}, visit);
    } else if (const std::span<const ClipSpan> spans = clip.Row(y); !spans.empty()) {
      walkers.SetRow(y);
      for (const ClipSpan& span : spans) {
        const PixelRun columns{y, std::max(span.x0, area.x0), std::min(span.x1, area.x1)};
        if (columns.x0 >= columns.x1) continue;
        if (clipped) clipped->Enter(span);
        walkers.ForEachRun(painter, columns, visit);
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
                const ClipRegion& clip, ClippedCoverage* clipped, const Mark& mark) {
  const LERGBChunkyReplicatedAlphaInPlaceClipper clipper(DeviceColor::At(mark.source.Planes().Color(), 0, 0),
                                                         *mark.mask.Planes().Opacity().At(0, 0));
  RasterPainter& coverage = mark.coverage;
  ForEachClippedRun(walkers, coverage, area, clip, clipped, [&](PixelRun run) {
    const PlaneDescriptor& shape = coverage.Planes().Shape();
    if (&shape == &kEmptyPlane) return;
    uint8_t* pixels = page.LERGBPixelAt(run.x0, run.y);
    if (&shape == &kFullPlane) return clipper.Fill(pixels, run.Length());
    coverage.Produce(run);
    clipper.Blend(pixels, run.Length(), shape.At(run.x0, run.y), shape.layout.pixel_stride);
  });
}

void PaintComposed(TransparencyGroup& group, PlaneWalkerGroup& walkers, const IntRect& area,
                   const ClipRegion& clip, ClippedCoverage* clipped, const Mark& mark) {
  const PlaneSet& target = group.Destination().ReadPlanes();
  const PlaneSet& destination = group.Destination().WritePlanes();
  CompositorRasterPainter compositor(walkers, target, mark.source, group.ScratchPlanes());
  MaskerRasterPainter masker(walkers, mark.mask, target, compositor, group.ScratchPlanes());
  ClipperRasterPainter clipper(walkers, mark.coverage, target, masker, destination);
  ForEachClippedRun(walkers, clipper, area, clip, clipped, [&](PixelRun run) {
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

  // A clip without partial coverage, rectangles above all, adds nothing to the work of a run.
  ClippedCoverage* clipped =
      clip.HasCoverage() ? &walkers.New<ClippedCoverage>(walkers, mark.coverage, area) : nullptr;
  const Mark weighted{clipped ? *clipped : mark.coverage, mark.mask, mark.source};
  const PlaneSet& destination = group.Destination().WritePlanes();
  if (IsOpaqueLERGB(destination) && IsSolid(mark)) {
    PaintSolid(*destination.color, walkers, area, clip, clipped, weighted);
  } else {
    PaintComposed(group, walkers, area, clip, clipped, weighted);
  }
  return area;
}

}  // namespace qv::im
