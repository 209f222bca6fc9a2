#pragma once

#include "pdf/viewer/offscreen_surface.h"
#include "pdf/viewer/page_frame.h"

namespace qv::pdf::viewer {

/// Where a page lies on a back buffer. The page's pixels count from its own top left corner.
struct PagePlacement {
  /// The page, in the pixels of the surface.
  IntRect SurfaceRect() const { return frame.rect.RelativeTo(view_origin); }

  /// The part of the page that the surface holds, in the page's pixels.
  IntRect VisibleRect() const {
    const IntPoint origin = Origin();
    return IntersectRect(OffsetRectSaturating(surface->Bounds(), origin.x, origin.y),
                         frame.rect.RelativeTo(frame.rect.Origin()));
  }

  /// The surface, for drawing in the page's pixels counted from `corner`.
  im::WinSurface Target(IntPoint corner = {}) const { return surface->Target(OriginFrom(corner)); }

  /// The surface, for drawing that covers all of `area` within `band`, in the page's pixels counted from
  /// `corner`.
  im::WinSurface CoverTarget(const IntRect& band, const Region& area, IntPoint corner = {}) const {
    return surface->CoverTarget(band, area, OriginFrom(corner));
  }

  /// Where the surface's first pixel lies in the page's pixels.
  IntPoint Origin() const {
    const BigPoint origin = view_origin - frame.rect.Origin();
    return {Saturate32(origin.x), Saturate32(origin.y)};
  }

  /// The same counted from `corner`.
  IntPoint OriginFrom(IntPoint corner) const {
    const IntPoint origin = Origin();
    return {IntSubSat(origin.x, corner.x), IntSubSat(origin.y, corner.y)};
  }

  PageFrame frame;
  BigPoint view_origin;                 ///< Where the surface's first pixel lies in layout space.
  OffscreenSurface* surface = nullptr;  ///< Null for a page that is not, or no longer, in view.
};

}  // namespace qv::pdf::viewer
