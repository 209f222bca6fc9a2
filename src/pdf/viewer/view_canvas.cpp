/*
 * Rebuilds the back buffer after a layout change, by scrolling it in place when its size and pages
 * allow, or else by building a new surface that takes over old pixels. `Redraw` drives both ways
 * through `BuildVisibleGrid`, which paints the background and then places each visible page. An
 * error on the way abandons the pages. The rubber band is taken off first and put back last.
 */
#include "pdf/viewer/view_canvas.h"

#include "pdf/viewer/overlays.h"
#include "pdf/viewer/visible_page.h"

namespace qv::pdf::viewer {
namespace {

constexpr im::DeviceColor kBackground = im::DeviceColor::FromFixed(0.5_fx, 0.5_fx, 0.5_fx);

/// Leaves out the pages, which cover their own places.
void FillBackground(AppContext& ctx, OffscreenSurface& surface, const PageLayout& layout, Region region) {
  for (int32_t index = layout.VisiblePages().first; index < layout.VisiblePages().end; ++index) {
    const IntRect sheet = layout.PageRect(index).rect.RelativeTo(layout.ViewRect().Origin());
    region.CombineWith(Region(ctx, sheet), RegionOperation::Difference);
  }
  im::FillSurfaceRect(surface.CoverTarget(surface.Bounds(), region), kBackground, surface.Bounds(), region);
}

}  // namespace

ViewCanvas::ViewCanvas(AppContext& ctx, const PageLayout& layout, const PageSurroundings& surroundings)
    : ctx_(ctx),
      layout_(layout),
      surroundings_(surroundings),
      surface_(New<OffscreenSurface>(ctx, ViewSize{})),
      pages_(ctx),
      given_up_(ctx) {}

void ViewCanvas::Redraw(bool full) {
  Finally give_up([this] {
    pages_.AbandonAll();
    // A second failure in a row may find `pages_` empty; the pages kept from the first then stay.
    if (!pages_.empty()) given_up_ = std::move(pages_);
  });
  const BigRect band = rubber_band_;
  // Must come off while `origin_` still matches the surface, since it is removed by drawing it
  // once more in the same place.
  SetRubberBand({});

  const PageLayout& layout = layout_;
  const IntRect bounds = layout.ViewRect().RelativeTo(layout.ViewRect().Origin());
  const Optional<ScrollReuse> reuse = pages_.CheckReuse(ctx_, layout);
  if (reuse && !full && bounds == surface_->Bounds()) {
    BuildVisibleGrid(*surface_, ScrollInPlace(*reuse), full);
  } else {
    Owned<OffscreenSurface> surface = New<OffscreenSurface>(ctx_, ViewSize{bounds.x1, bounds.y1});
    BuildVisibleGrid(*surface, Region(ctx_, bounds), full);
    // The old surface must last until here, as the pages stretch their former pixels out of it
    // while they are placed.
    surface_ = std::move(surface);
  }
  origin_ = layout.ViewRect().Origin();

  SetRubberBand(band);
  given_up_ = VisiblePageList(ctx_);
  give_up.Dismiss();
}

Region ViewCanvas::ScrollInPlace(const ScrollReuse& reuse) {
  const IntRect bounds = surface_->Bounds();
  Region uncovered(ctx_, bounds);
  if (!reuse.offset) return uncovered;

  const IntPoint distance = {Saturate32(reuse.offset->x), Saturate32(reuse.offset->y)};
  surface_->Scroll(distance);
  // Scrolling an 800 by 600 surface by -100 in y keeps rows 0 to 499 and leaves rows 500 to 599
  // uncovered.
  const Region covered(ctx_, IntersectRect(bounds, OffsetRectSaturating(bounds, distance.x, distance.y)));
  uncovered.CombineWith(covered, RegionOperation::Difference);
  return Region::Combine(ctx_, uncovered, reuse.exposed, RegionOperation::Union);
}

void ViewCanvas::BuildVisibleGrid(OffscreenSurface& surface, const Region& exposed, bool full) {
  const PageLayout& layout = layout_;
  FillBackground(ctx_, surface, layout, exposed);

  VisiblePageList placed(ctx_);
  Finally give_up([&] { placed.AbandonAll(); });
  for (int32_t index = layout.VisiblePages().first; index < layout.VisiblePages().end; ++index) {
    VisiblePageHandle page = pages_.Find(index);
    if (!page) page = New<VisiblePage>(ctx_, surroundings_, index);
    // Listed before it is placed, so that a page whose placement fails is abandoned as well.
    placed.Append(page);
    page->UpdateGeometry({layout.PageRect(index), layout.ViewRect().Origin(), &surface}, exposed, full);
  }
  give_up.Dismiss();

  // Pages that left the view must be stopped before the list that names them is replaced.
  pages_.AbandonMissing(placed);
  pages_ = std::move(placed);
}

void ViewCanvas::SetRubberBand(const BigRect& band) {
  ToggleRubberBand();
  rubber_band_ = band;
  ToggleRubberBand();
}

void ViewCanvas::ToggleRubberBand() {
  if (rubber_band_.IsEmpty()) return;
  const Region everywhere(ctx_, surface_->Bounds());
  DrawRubberBand({ctx_, surface_->Target(), everywhere}, rubber_band_.RelativeTo(origin_));
}

}  // namespace qv::pdf::viewer
