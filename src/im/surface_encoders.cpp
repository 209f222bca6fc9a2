/*
 * Writes finished pixels into a surface, run by run, where the band, the region and the surface
 * overlap. SurfaceEncoder does the clipping and hands each run to a visitor. For a painter, the
 * visitor sets the row, lets the walkers cut the run where the painter's planes change, has the
 * painter produce them and then encodes their colour. Constant colours and groups on paper go
 * without a painter and fill or copy rows directly.
 */
#include "im/surface_encoders.h"

#include <algorithm>
#include <cstring>

#include "im/lergb_rows.h"
#include "im/pixel_producers.h"

namespace qv::im {
namespace {

using pdf::viewer::Region;
using pdf::viewer::RegionRow;
using pdf::viewer::RegionSpan;
using EncoderCopy = PlaneCopier;

/// Writes into the surface through `Encoder`, a producer with one operand.
template <typename Encoder>
class SurfaceEncoder {
 public:
  // The descriptor carries the surface's origin, so pixels are addressed by device coordinates
  // from here on.
  SurfaceEncoder(const WinSurface& surface, const IntRect& band)
      : color_{surface.bits, surface.origin.x, surface.origin.y,
               LERGBLayout(kRGBChannels, surface.row_stride)},
        area_(IntersectRect(band, surface.Bounds())) {}

  /// Calls visit(PixelRun) for what may be drawn, in reading order.
  template <typename Visitor>
  void ForEachVisibleRun(const Region& region, Visitor visit) const {
    // A region row stands for all y from y0 up to y1, which share its spans. With y0 = 10, y1 = 20
    // and an area from 15 to 40, the spans are walked for rows 15 to 19.
    for (const RegionRow& row : region.Rows()) {
      const std::span<const RegionSpan> spans = region.Spans(row);
      for (int32_t y = std::max(row.y0, area_.y0); y < std::min(row.y1, area_.y1); ++y) {
        for (const RegionSpan& span : spans) {
          const PixelRun run{y, std::max(span.x0, area_.x0), std::min(span.x1, area_.x1)};
          // Spans outside the region are listed too, and clipping can leave x0 at or beyond x1;
          // neither kind may reach the visitor.
          if (span.inside && run.x0 < run.x1) visit(run);
        }
      }
    }
  }

  const PlaneDescriptor& Pixels() const { return color_; }

  // The target has a colour plane alone, so the source's shape and opacity are not written.
  void Encode(const PlaneSet& source, PixelRun run) const {
    Encoder{source}.Produce({.color = &color_}, run);
  }

 private:
  PlaneDescriptor color_;
  IntRect area_;
};

template <typename Encoder>
void EncodePainter(const WinSurface& surface, PlaneWalkerGroup& walkers, RasterPainter& painter,
                   const IntRect& band, const Region& region) {
  const SurfaceEncoder<Encoder> encoder(surface, IntersectRect(band, painter.Bounds()));
  int32_t row = kEndOfRow;
  encoder.ForEachVisibleRun(region, [&](PixelRun visible) {
    // A row cut into several spans sets the walkers once, as exchange stores the new row while
    // giving back the old.
    if (std::exchange(row, visible.y) != visible.y) walkers.SetRow(visible.y);
    walkers.ForEachRun(painter, visible, [&](PixelRun run) {
      // The planes are sure to hold this run's pixels only once Produce has returned, so encoding
      // follows it.
      painter.Produce(run);
      encoder.Encode(painter.Planes(), run);
    });
  });
}

}  // namespace

void EncodeVisibleBand(const WinSurface& surface, PlaneWalkerGroup& walkers, RasterPainter& painter,
                       const IntRect& band, const Region& region) {
  EncodePainter<EncoderCopy>(surface, walkers, painter, band, region);
}

void EncodeGroupBand(const WinSurface& surface, PlaneWalkerGroup& walkers, const TransparencyGroup& group,
                     const IntRect& band, const Region& region) {
  const PlaneDescriptor* pixels = group.Destination().WritePlanes().color;
  const std::optional<DeviceColor>& paper = group.Paper();
  // Without paper, or with pixels that cannot be copied byte for byte, the group's painter does
  // the work.
  if (!paper || !pixels || !pixels->layout.IsLERGB()) {
    return EncodeVisibleBand(surface, walkers, group.MakePainter(walkers), band, region);
  }
  const SurfaceEncoder<EncoderCopy> encoder(surface, IntersectRect(band, group.Bounds()));
  // Copies, so that the loop need not read them again after each call.
  const PlaneDescriptor out = encoder.Pixels();
  const PlaneDescriptor ink = *pixels;
  const DeviceColor white = *paper;
  encoder.ForEachVisibleRun(region, [&, out, ink, white](PixelRun run) {
    // Outside this run the destination has not been given its backdrop, so its bytes there must
    // not be shown. For a visible run from 10 to 60 and a reached one from 30 to 50, 20 pixels are
    // filled, 20 copied and 10 filled.
    const pdf::viewer::ColumnRun reached = group.RowAt(run.y);
    uint8_t* const row = out.LERGBPixelAt(run.x0, run.y);
    if (reached.x1 <= run.x0 || run.x1 <= reached.x0) return FillLERGBRow(row, run.Length(), white);
    const int32_t ink_x0 = std::max(reached.x0, run.x0);
    const int32_t ink_x1 = std::min(reached.x1, run.x1);
    if (run.x0 < ink_x0) FillLERGBRow(row, ink_x0 - run.x0, white);
    std::memcpy(row + ptrdiff_t{ink_x0 - run.x0} * kRGBChannels, ink.LERGBPixelAt(ink_x0, run.y),
                static_cast<size_t>(ink_x1 - ink_x0) * kRGBChannels);
    if (ink_x1 < run.x1)
      FillLERGBRow(row + ptrdiff_t{ink_x1 - run.x0} * kRGBChannels, run.x1 - ink_x1, white);
  });
}

// XOR reads what it writes over, so a pixel must come up just once in a pass, or the second visit
// would undo the first.
void EncodeXORToSurface(const WinSurface& surface, PlaneWalkerGroup& walkers, RasterPainter& painter,
                        const IntRect& band, const Region& region) {
  EncodePainter<EncoderXOR>(surface, walkers, painter, band, region);
}

void EncodeCopyToSurface(const WinSurface& surface, const PlaneDescriptor& color, const IntRect& band,
                         const Region& region) {
  // No painter takes part, so there is no row to set: the plane is addressed by the run itself.
  const SurfaceEncoder<EncoderCopy> encoder(surface, band);
  encoder.ForEachVisibleRun(region, [&](PixelRun run) { encoder.Encode({.color = &color}, run); });
}

void FillSurfaceRect(const WinSurface& surface, DeviceColor color, const IntRect& band,
                     const Region& region) {
  // As a copy of a constant plane would fill, without choosing the way for each row.
  const SurfaceEncoder<EncoderCopy> encoder(surface, band);
  encoder.ForEachVisibleRun(region, [&](PixelRun run) {
    FillLERGBRow(encoder.Pixels().LERGBPixelAt(run.x0, run.y), run.Length(), color);
  });
}

}  // namespace qv::im
