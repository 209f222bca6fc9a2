#include "im/transparency_group.h"

#include <algorithm>
#include <optional>

#include "im/lergb_rows.h"
#include "im/pixel_producers.h"
#include "runtime/function_ref.h"

namespace qv::im {
namespace {

using pdf::viewer::ColumnRun;
using pdf::viewer::Region;

PixelBufferLayout OneRowOf(PixelBufferLayout layout) {
  layout.constant_in_y = true;
  return layout;
}

/// Copies a backdrop into a destination, a row at a time from the top.
class BackdropCopier {
 public:
  BackdropCopier(AppContext& ctx, TransientHeap& heap, const TransparencyBackdrop& backdrop,
                 const PlaneSet& destination)
      : walkers_(ctx, heap), painter_(backdrop.MakePainter(walkers_)), destination_(destination) {}

  /// Rows come in ascending order.
  void Copy(PixelRun columns) {
    if (std::exchange(row_, columns.y) != columns.y) walkers_.SetRow(columns.y);
    walkers_.ForEachRun(painter_, columns, [&](PixelRun run) {
      painter_.Produce(run);
      PlaneCopier{painter_.Planes()}.Produce(destination_, run);
    });
  }

 private:
  PlaneWalkerGroup walkers_;
  RasterPainter& painter_;
  const PlaneSet& destination_;
  int32_t row_ = kEndOfRow;
};

/// The colour of a backdrop that is one colour everywhere, for a destination of colour alone: the paper of a
/// page. A run of it takes one fill, as a copy of the constant plane would make it. The backdrop's painter
/// stays in the current frame of `heap`, with the group.
std::optional<DeviceColor> PaperOf(AppContext& ctx, TransientHeap& heap, const TransparencyBackdrop& backdrop,
                                   const PlaneSet& destination) {
  if (destination.shape || destination.opacity || !destination.color || !destination.color->layout.IsLERGB()) {
    return std::nullopt;
  }
  PlaneWalkerGroup walkers(ctx, heap);
  const RasterPainter& painter = backdrop.MakePainter(walkers);
  const PlaneDescriptor& color = painter.Planes().Color();
  if (!painter.HasFixedPlanes() || !color.layout.IsConstant()) return std::nullopt;
  return DeviceColor::At(color, 0, 0);
}

/// Fills what `wanted` lacks in its rows, from `first` on, and counts the rows that become whole.
void ReachRows(const IntRect& band, const IntRect& wanted, std::span<ColumnRun> rows, ColumnRun* first,
               int32_t& partial_rows, FunctionRef<void(PixelRun)> fill) {
  for (ColumnRun* row = first; row != rows.data() + rows.size(); ++row) {
    ColumnRun& reached = *row;
    if (reached.x0 <= wanted.x0 && wanted.x1 <= reached.x1) continue;
    const int32_t y = wanted.y0 + static_cast<int32_t>(row - rows.data());
    // A row keeps one run, so a gap between it and the new columns is filled too.
    if (reached.x0 == reached.x1) {
      fill({y, wanted.x0, wanted.x1});
      reached = {wanted.x0, wanted.x1};
    } else {
      if (wanted.x0 < reached.x0) fill({y, wanted.x0, reached.x0});
      if (reached.x1 < wanted.x1) fill({y, reached.x1, wanted.x1});
      reached = {std::min(reached.x0, wanted.x0), std::max(reached.x1, wanted.x1)};
    }
    if (reached.x0 == band.x0 && reached.x1 == band.x1) --partial_rows;
  }
}

}  // namespace

RasterPainter& PageBackdrop::MakePainter(PlaneWalkerGroup& walkers) const {
  return MakeFastPixelBufferPainter(walkers, {.opacity = &kEmptyPlane, .color = &paper_.Plane()});
}

RasterPainter& IsolatedBackdrop::MakePainter(PlaneWalkerGroup& /*walkers*/) const {
  return MakeEmptyPainter();
}

/// Switches between the destination and the backdrop at the edges of what has been reached.
class TransparencyGroup::Painter final : public RasterPainter {
 public:
  /// The backdrop's painter must have been made just before.
  Painter(PlaneWalkerGroup& walkers, const TransparencyGroup& group, RasterPainter& backdrop)
      : RasterPainter(walkers), group_(group), backdrop_(backdrop) {
    SetBounds(group.band_);
  }

  void SetRow(int32_t y) override { reached_ = group_.RowAt(y); }

  void SetX(int32_t x) override {
    if (x >= reached_.x0 && x < reached_.x1) return SetSpan(group_.destination_.ReadPlanes(), reached_.x1);
    const int32_t next = x < reached_.x0 ? reached_.x0 : kEndOfRow;
    SetSpan(backdrop_.Planes(), std::min(next, backdrop_.NextChangeX()));
  }

  void Produce(PixelRun run) override {
    if (&Planes() != &group_.destination_.ReadPlanes()) backdrop_.Produce(run);
  }

 private:
  const TransparencyGroup& group_;
  RasterPainter& backdrop_;
  ColumnRun reached_{};
};

TransparencyGroup::TransparencyGroup(AppContext& ctx, TransientHeap& heap, const IntRect& band,
                                     PixelBuffer& destination, const TransparencyBackdrop& backdrop,
                                     BackdropFill fill)
    : ctx_(ctx),
      heap_(heap),
      band_(IntersectRect(band, destination.Bounds())),
      destination_(destination),
      backdrop_(backdrop),
      scratch_(ctx, heap, band_, OneRowOf(destination.Layout())),
      rows_(ctx) {
  if (band_.IsEmpty()) return;
  if (fill == BackdropFill::WhereMarked) {
    rows_ = MemoryBuffer<ColumnRun>(ctx, static_cast<size_t>(band_.Height()), {band_.x0, band_.x0});
    partial_rows_ = band_.Height();
    paper_ = PaperOf(ctx, heap, backdrop, destination.WritePlanes());
    return;
  }
  const TransientHeap::Frame frame(heap);
  BackdropCopier copier(ctx, heap, backdrop, destination.WritePlanes());
  for (int32_t y = band_.y0; y < band_.y1; ++y) copier.Copy({y, band_.x0, band_.x1});
}

void TransparencyGroup::Reach(const IntRect& area) {
  if (partial_rows_ == 0) return;
  const IntRect wanted = IntersectRect(area, band_);
  if (wanted.IsEmpty()) return;
  const std::span<ColumnRun> rows =
      rows_.Span().subspan(static_cast<size_t>(wanted.y0 - band_.y0), static_cast<size_t>(wanted.Height()));
  // Most marks fall where others have been.
  const auto first = std::ranges::find_if(
      rows, [&](const ColumnRun& reached) { return wanted.x0 < reached.x0 || reached.x1 < wanted.x1; });
  if (first == rows.end()) return;

  if (paper_) {
    const PlaneDescriptor& color = *destination_.WritePlanes().color;
    return ReachRows(band_, wanted, rows, &*first, partial_rows_, [&](PixelRun run) {
      FillLERGBRow(color.LERGBPixelAt(run.x0, run.y), run.Length(), *paper_);
    });
  }
  const TransientHeap::Frame frame(heap_);
  BackdropCopier copier(ctx_, heap_, backdrop_, destination_.WritePlanes());
  ReachRows(band_, wanted, rows, &*first, partial_rows_, [&](PixelRun run) { copier.Copy(run); });
}

Region TransparencyGroup::Reached(AppContext& ctx) const {
  if (partial_rows_ == 0) return Region(ctx, band_);
  return Region::FromRowRuns(ctx, band_.y0, rows_.Span());
}

RasterPainter& TransparencyGroup::MakePainter(PlaneWalkerGroup& walkers) const {
  if (partial_rows_ == 0) return MakeFastPixelBufferPainter(walkers, destination_.ReadPlanes(), band_);
  RasterPainter& backdrop = backdrop_.MakePainter(walkers);
  return walkers.New<Painter>(walkers, *this, backdrop);
}

}  // namespace qv::im
