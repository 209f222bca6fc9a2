#pragma once

#include "pdf/viewer/offscreen_surface.h"
#include "pdf/viewer/page_layout.h"
#include "pdf/viewer/page_surroundings.h"
#include "pdf/viewer/visible_page_list.h"

namespace qv::pdf::viewer {

/// A view's back buffer and the pages that lie on it. Whoever changes it holds the library lock.
class ViewCanvas {
 public:
  /// Lays the pages out as `layout` has them, each with `surroundings`.
  ViewCanvas(AppContext& ctx, const PageLayout& layout, const PageSurroundings& surroundings);

  const OffscreenSurface& Surface() const { return *surface_; }
  const VisiblePageList& Pages() const { return pages_; }

  /// Brings the back buffer in line with the view's layout, without drawing any page: pages that have moved
  /// keep their pixels, those that have been zoomed get them stretched, and all else becomes a blank sheet.
  ///
  /// Raises `OutOfMemory` and `OperationFailed`. It then has no pages, and the next redraw starts afresh.
  void Redraw(bool full);

  /// The outline that the zoom tool draws, in layout space; empty when there is none.
  const BigRect& RubberBand() const { return rubber_band_; }
  void SetRubberBand(const BigRect& band);

 private:
  /// Scrolls the back buffer, and returns the part that is left to paint.
  Region ScrollInPlace(const ScrollReuse& reuse);

  /// Repaints the exposed part of a surface and puts the layout's visible pages on it.
  void BuildVisibleGrid(OffscreenSurface& surface, const Region& exposed, bool full);
  void ToggleRubberBand();

  AppContext& ctx_;
  const PageLayout& layout_;
  const PageSurroundings& surroundings_;
  Owned<OffscreenSurface> surface_;
  BigPoint origin_;  ///< Where in layout space the surface was last drawn.
  VisiblePageList pages_;

  /// The pages of a redraw that failed, until one succeeds. They hold on to their geometry: were it evicted,
  /// reading it again would ask for the same redraw, which would fail again, without end.
  VisiblePageList given_up_;

  BigRect rubber_band_;
};

}  // namespace qv::pdf::viewer
