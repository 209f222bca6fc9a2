#include "im/transparency_group.h"

#include <algorithm>
#include <optional>

#include "im/lergb_rows.h"
#include "im/pixel_producers.h"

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
      : walkers_(ctx, heap), painter_(backdrop.MakePainter(walkers_)), destination_(destination) {
    // Paper on a page: a run takes one fill, as a copy of the constant colour would make it.
    const PlaneSet& source = painter_.Planes();
    if (painter_.HasFixedPlanes() && !destination.shape && !destination.opacity && destination.color &&
        destination.color->layout.IsLERGB() && source.Color().layout.IsConstant()) {
      paper_ = DeviceColor::At(source.Color(), 0, 0);
    }
  }

  /// Rows come in ascending order.
  void Copy(PixelRun columns) {
    if (paper_)
      return FillLERGBRow(destination_.color->LERGBPixelAt(columns.x0, columns.y), columns.Length(), *paper_);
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
  std::optional<DeviceColor> paper_;
  int32_t row_ = kEndOfRow;
};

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
      scratch_(ctx, heap, band_, OneRowOf(destination.Layout())) {
  if (band_.IsEmpty()) return;
  if (fill == BackdropFill::WhereMarked) {
    rows_ = heap.NewArray<ColumnRun>(static_cast<size_t>(band_.Height()), {band_.x0, band_.x0});
    partial_rows_ = band_.Height();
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
      rows_.subspan(static_cast<size_t>(wanted.y0 - band_.y0), static_cast<size_t>(wanted.Height()));
  const auto lacks = [&](const ColumnRun& reached) {
    return wanted.x0 < reached.x0 || reached.x1 < wanted.x1;
  };
  // Most marks fall where others have been.
  const auto first = std::ranges::find_if(rows, lacks);
  if (first == rows.end()) return;

  const TransientHeap::Frame frame(heap_);
  BackdropCopier copier(ctx_, heap_, backdrop_, destination_.WritePlanes());
  for (auto row = first; row != rows.end(); ++row) {
    ColumnRun& reached = *row;
    if (!lacks(reached)) continue;
    const int32_t y = wanted.y0 + static_cast<int32_t>(row - rows.begin());
    // A row keeps one run, so a gap between it and the new columns is filled too.
    if (reached.x0 == reached.x1) {
      copier.Copy({y, wanted.x0, wanted.x1});
      reached = {wanted.x0, wanted.x1};
    } else {
      if (wanted.x0 < reached.x0) copier.Copy({y, wanted.x0, reached.x0});
      if (reached.x1 < wanted.x1) copier.Copy({y, reached.x1, wanted.x1});
      reached = {std::min(reached.x0, wanted.x0), std::max(reached.x1, wanted.x1)};
    }
    if (reached.x0 == band_.x0 && reached.x1 == band_.x1) --partial_rows_;
  }
}

Region TransparencyGroup::Reached(AppContext& ctx) const {
  if (partial_rows_ == 0) return Region(ctx, band_);
  return Region::FromRowRuns(ctx, band_.y0, rows_);
}

TransparencyGroup::ColumnRun TransparencyGroup::RowAt(int32_t y) const {
  if (partial_rows_ == 0) return {band_.x0, band_.x1};
  return rows_[static_cast<size_t>(y - band_.y0)];
}

RasterPainter& TransparencyGroup::MakePainter(PlaneWalkerGroup& walkers) const {
  if (partial_rows_ == 0) return MakeFastPixelBufferPainter(walkers, destination_.ReadPlanes(), band_);
  RasterPainter& backdrop = backdrop_.MakePainter(walkers);
  return walkers.New<Painter>(walkers, *this, backdrop);
}

}  // namespace qv::im
