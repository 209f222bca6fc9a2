/*
 * Draws the selection highlight, link frames, focused-link mark and rubber band over one page by
 * XOR, so drawing the same shape a second time removes it. The members record what is on the
 * surface now, not what ought to be there. The redraw methods therefore draw the remembered shape
 * again to erase it before they draw and remember the new one. DrawOver applies the remembered
 * state to fresh pixels instead, which must not carry an overlay yet.
 */
#include "pdf/viewer/page_overlays.h"

#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/link_focus.h"
#include "pdf/viewer/text_selection.h"
#include "pdf/viewer/view_canvas.h"

namespace qv::pdf::viewer {
namespace {

constexpr size_t kPointsPerChunk = 64;

}  // namespace

// CurrentFocus reads `surroundings_` and `page_`, so `focus_` has to stay declared after both.
PageOverlays::PageOverlays(AppContext& ctx, const PageSurroundings& surroundings, int32_t page,
                           const PagePlacement& placement)
    : ctx_(ctx), surroundings_(surroundings), page_(page), placement_(placement), focus_(CurrentFocus()) {}

// If the surface starts at page pixel (0, 500), the region moves by (0, -500), and page pixel (10,
// 520) becomes surface pixel (10, 20).
Region PageOverlays::OnSurface(const Region& on_page) const {
  Region region = on_page;
  const IntPoint corner = placement_.Origin();
  region.Translate({IntSubSat(0, corner.x), IntSubSat(0, corner.y)});
  return region;
}

OverlayTarget PageOverlays::TargetFor(const Region& region) const {
  return {ctx_, placement_.surface->Target(), region};
}

void PageOverlays::DrawOver(const Region& fresh) const {
  // Reading the surface would fill in the paper that it owes.
  const IntRect band = surroundings_.canvas.RubberBand().RelativeTo(placement_.view_origin);
  if (LeavesPaperBlank() && band.IsEmpty()) return;
  const Region region = OnSurface(fresh);
  DrawSelection(region);
  if (!band.IsEmpty()) DrawRubberBand(TargetFor(region), band);
  if (surroundings_.links.ShowsFrames()) DrawLinks(region);
  DrawFocusedLink(region);
}

void PageOverlays::DrawSelection(const Region& region) const {
  if (quads_) DrawHighlight(TargetFor(region), quads_->All(), DeviceMatrix());
}

// Errs towards false: a remembered focus counts even if it is not pressed and frames are off, when
// DrawFocusedLink draws nothing.
bool PageOverlays::LeavesPaperBlank() const {
  return (!quads_ || quads_->empty()) && !focus_ && !surroundings_.links.ShowsFrames();
}

bool PageOverlays::ShowsSelection() const { return highlighted_ == surroundings_.document.Selection(); }

void PageOverlays::RedrawSelection() {
  if (ShowsSelection()) return;
  const Region visible = VisibleOnSurface();
  DrawSelection(visible);
  // Forgotten before the new quads are gathered, since that may yield or fail, and a DrawOver in
  // between must not bring the erased highlight back.
  quads_.Reset();
  highlighted_.reset();

  DocViewContext& document = surroundings_.document;
  const std::optional<textextract::TextRange> selection = document.Selection();
  if (!selection) return;
  PathPoints quads(ctx_, kPointsPerChunk);
  document.PageInfos().RequestPage(page_);
  textextract::HighlightRange(document, quads, page_, *selection);
  // Whoever has changed the selection meanwhile sees to the new one.
  if (selection != document.Selection()) return;
  DrawHighlight(TargetFor(visible), quads.All(), DeviceMatrix());
  quads_.Set(std::move(quads));
  highlighted_ = selection;
}

void PageOverlays::DrawLinks(const Region& region) const {
  const auto error = Try(ctx_, [&] {
    ForEachLink(surroundings_.document.Store(), page_, [&](const LinkRecord& link) {
      DrawLinkFrame(TargetFor(region), LinkMark::Frame, link.rect, DeviceMatrix());
      return true;
    });
  });
  // A damaged annotation ends the frames, and the page's drawing will report it.
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx_, *error);
}

std::optional<PageOverlays::Focus> PageOverlays::CurrentFocus() const {
  const Optional<LinkRecord>& link = surroundings_.links.Focus();
  if (!link || link->page != page_) return std::nullopt;
  return Focus{link->rect, link->pressed};
}

// Relies on DrawLinks having framed this link too: a second frame cancels the first and leaves
// only the mark. Calling this again removes the mark and restores the plain frame. Without frames,
// only a pressed link shows.
void PageOverlays::DrawFocusedLink(const Region& region) const {
  if (!focus_) return;
  const auto draw = [&](LinkMark mark) {
    DrawLinkFrame(TargetFor(region), mark, focus_->rect, DeviceMatrix());
  };
  const bool framed = surroundings_.links.ShowsFrames();
  if (framed) draw(LinkMark::Frame);  // The mark takes the place of the plain frame.
  if (focus_->pressed) {
    draw(LinkMark::Pressed);
  } else if (framed) {
    draw(LinkMark::Focused);
  }
}

// Both drawings ask ShowsFrames afresh, so the old mark is erased only if the answer is still the
// one it was drawn under.
void PageOverlays::RedrawLinkOverlays() {
  if (focus_ == CurrentFocus()) return;
  const Region visible = VisibleOnSurface();
  DrawFocusedLink(visible);
  focus_ = CurrentFocus();
  DrawFocusedLink(visible);
}

}  // namespace qv::pdf::viewer
