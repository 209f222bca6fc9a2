#include "pdf/viewer/page_overlays.h"

#include "pdf/viewer/page_view_context.h"
#include "pdf/viewer/text_selection.h"

namespace qv::pdf::viewer {
namespace {

constexpr size_t kPointsPerChunk = 64;

}  // namespace

PageOverlays::PageOverlays(PageViewContext& view, int32_t page, const PagePlacement& placement)
    : view_(view), page_(page), placement_(placement), focus_(CurrentFocus()) {}

OverlayTarget PageOverlays::TargetFor(const Region& region) const {
  return {view_.Context(), placement_.Target(), region};
}

void PageOverlays::DrawOver(const Region& fresh) const {
  DrawSelection(fresh);
  DrawRubberBand(TargetFor(fresh), view_.Canvas().RubberBand().RelativeTo(placement_.frame.rect.Origin()));
  if (view_.Links().ShowsFrames()) DrawLinks(fresh);
  DrawFocusedLink(fresh);
}

void PageOverlays::DrawSelection(const Region& region) const {
  if (quads_) DrawHighlight(TargetFor(region), quads_->All(), placement_.frame.matrix);
}

bool PageOverlays::LeavesPaperBlank() const {
  return (!quads_ || quads_->empty()) && !focus_ && !view_.Links().ShowsFrames();
}

bool PageOverlays::ShowsSelection() const { return highlighted_ == view_.Document().Selection(); }

void PageOverlays::RedrawSelection() {
  if (ShowsSelection()) return;
  const Region visible(view_.Context(), placement_.VisibleRect());
  DrawSelection(visible);
  quads_.Reset();
  highlighted_.reset();

  DocViewContext& document = view_.Document();
  const std::optional<textextract::TextRange> selection = document.Selection();
  if (!selection) return;
  PathPoints quads(view_.Context(), kPointsPerChunk);
  document.PageInfos().RequestPage(page_);
  textextract::HighlightRange(document, quads, page_, *selection);
  // Whoever has changed the selection meanwhile sees to the new one.
  if (selection != document.Selection()) return;
  DrawHighlight(TargetFor(visible), quads.All(), placement_.frame.matrix);
  quads_.Set(std::move(quads));
  highlighted_ = selection;
}

void PageOverlays::DrawLinks(const Region& region) const {
  const auto error = Try(view_.Context(), [&] {
    ForEachLink(view_.Document().Store(), page_, [&](const LinkRecord& link) {
      DrawLinkFrame(TargetFor(region), LinkMark::Frame, link.rect, placement_.frame.matrix);
      return true;
    });
  });
  // A damaged annotation ends the frames, and the page's drawing will report it.
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(view_.Context(), *error);
}

std::optional<PageOverlays::Focus> PageOverlays::CurrentFocus() const {
  const Optional<LinkRecord>& link = view_.Links().Focus();
  if (!link || link->page != page_) return std::nullopt;
  return Focus{link->rect, link->pressed};
}

void PageOverlays::DrawFocusedLink(const Region& region) const {
  if (!focus_) return;
  const auto draw = [&](LinkMark mark) {
    DrawLinkFrame(TargetFor(region), mark, focus_->rect, placement_.frame.matrix);
  };
  const bool framed = view_.Links().ShowsFrames();
  if (framed) draw(LinkMark::Frame);  // The mark takes the place of the plain frame.
  if (focus_->pressed) {
    draw(LinkMark::Pressed);
  } else if (framed) {
    draw(LinkMark::Focused);
  }
}

void PageOverlays::RedrawLinkOverlays() {
  if (focus_ == CurrentFocus()) return;
  const Region visible(view_.Context(), placement_.VisibleRect());
  DrawFocusedLink(visible);
  focus_ = CurrentFocus();
  DrawFocusedLink(visible);
}

}  // namespace qv::pdf::viewer
