#pragma once

#include <optional>

#include "pdf/textextract/text_position.h"
#include "pdf/viewer/overlays.h"
#include "pdf/viewer/page_placement.h"
#include "pdf/viewer/page_surroundings.h"
#include "runtime/optional.h"

namespace qv::pdf::viewer {

/// The selection and the link marks of one visible page. It remembers what it has XORed into the back buffer,
/// to take it away or to give it to fresh pixels.
///
/// Everything here needs the library lock and a placement with a surface.
class PageOverlays {
 public:
  /// Starts without a selection, and with the view's focused link.
  PageOverlays(AppContext& ctx, const PageSurroundings& surroundings, int32_t page,
               const PagePlacement& placement);

  /// Gives all overlays to pixels that have none, in the page's coordinates. It may yield.
  void DrawOver(const Region& fresh) const;

  /// Whether DrawOver leaves blank paper as it is, but for the rubber band, which the view draws over the
  /// blank sheets as well. This alone needs no lock.
  bool LeavesPaperBlank() const;

  /// Whether the highlight is that of the document's selection. This alone needs no lock.
  bool ShowsSelection() const;

  /// Replaces the highlight by that of the document's selection. It may yield; after an error there is none.
  void RedrawSelection();

  /// Replaces the mark of the focused link by what the view's focus now asks for.
  void RedrawLinkOverlays();

 private:
  struct Focus {
    bool operator==(const Focus&) const = default;

    FixedRect rect;
    bool pressed;
  };

  // Overlays are drawn in the surface's own pixels, so that the rasteriser sees numbers near its origin
  // however far down a long page the view lies; the regions below are in those pixels.

  std::optional<Focus> CurrentFocus() const;
  Region OnSurface(const Region& on_page) const;
  Region VisibleOnSurface() const { return OnSurface(Region(ctx_, placement_.VisibleRect())); }
  OverlayTarget TargetFor(const Region& region) const;
  /// From the page's space to the surface's pixels.
  WideMatrix DeviceMatrix() const { return placement_.frame.MatrixFrom(placement_.Origin()); }
  void DrawSelection(const Region& region) const;
  void DrawLinks(const Region& region) const;
  void DrawFocusedLink(const Region& region) const;

  AppContext& ctx_;
  const PageSurroundings& surroundings_;
  int32_t page_;
  const PagePlacement& placement_;
  std::optional<textextract::TextRange> highlighted_;
  Optional<PathPoints> quads_;  ///< Those of the highlighted range, in the page's own space.
  std::optional<Focus> focus_;
};

}  // namespace qv::pdf::viewer
