/*
 * Turns window events into requests to the document view held in m_pageView, and turns that view's
 * answers into repaints, scroll bar positions and toolbar updates. Requests run through
 * WithPageView, which drops errors, and the keys, the wheel and the pointer then let the scheduler
 * run for a while. OnPaint only copies the back buffer. AttachDocViewContext exchanges the view
 * when another document context arrives, taking down the search and the old view first. A new size
 * makes a detour through the split pane, which decides how much room is left here.
 */
#include "app/content_display_view.h"

#include "app/document.h"
#include "app/frame.h"
#include "platform/ui/device.h"

namespace qv::app {
namespace {

using pdf::viewer::BigPoint;
using pdf::viewer::DocViewContext;

constexpr ui::COLORREF kEmptyGrey = 0x808080;
constexpr int kLeastViewSide = 32;
/// Text that is lower than this many pixels cannot be read, and is drawn as bars.
constexpr int32_t kGlyphSizeThreshold = 2;
/// What stays in sight when the view moves by a screen.
constexpr int kScreenOverlap = 15;
constexpr int kLinesPerNotch = 3;

}  // namespace

CTessikContentDisplayView::CTessikContentDisplayView(AppContext& ctx) : m_ctx(ctx) { MapDocumentCommands(); }

CTessikFrame& CTessikContentDisplayView::GetFrame() { return CTessikFrame::Of(*this); }
CTessikDoc& CTessikContentDisplayView::GetDoc() const { return static_cast<CTessikDoc&>(*GetDocument()); }

// The setting is in percent and the result is a factor, so 150 becomes 1.5.
Fixed16_16 CTessikContentDisplayView::GetDefaultZoom() {
  return Fixed16_16::FromInt(GetFrame().GetSettings().Get(CTessikSettings::kDefaultZoomPercent)) / 100;
}

// Try hands back the error, if there was one, so the negation tells that the request ran through.
// Without a view the request is not run and the answer is false.
bool CTessikContentDisplayView::WithPageView(FunctionRef<void(PageViewContext&)> request) {
  return *m_pageView && !Try(m_ctx, [&] { request(**m_pageView); });
}

void CTessikContentDisplayView::WithPageViewAndPump(std::chrono::milliseconds slice,
                                                    FunctionRef<void(PageViewContext&)> request) {
  // A request that failed or found no view has started nothing to wait for, so there is no pump.
  if (WithPageView(request)) m_ctx.Scheduler().Pump(slice);
}

// The document may already be open when the window is made, so its context is fetched here instead
// of coming as a hint.
void CTessikContentDisplayView::OnInitialUpdate() { OnUpdate(GetDoc().GetOpenContext()); }

void CTessikContentDisplayView::OnUpdate(void* hint) {
  AttachDocViewContext(static_cast<DocViewContext*>(hint));
  GetFrame().GetToolBar().ShowWindow(true);
}

void CTessikContentDisplayView::AttachDocViewContext(DocViewContext* document) {
  // The same context again, or null after null, changes nothing, so the reader keeps the page and
  // zoom.
  if (document == (*m_pageView ? &(*m_pageView)->Document() : nullptr)) return;
  // The old document is about to go, so its view goes first, whether or not a new one can be built.
  CancelSearch();
  m_pageView->Reset();
  // Forgotten so that the first report from the new document gets through even if its page and
  // zoom equal the last ones.
  m_notifiedPageAndZoom = {};
  // Null is tested first, so without a document the answer is false and the document object is not
  // asked.
  GetFrame().SendMessage(kHasOutlineMessage, document && GetDoc().HasOutline());

  // Tells whether the view was built. After an error m_pageView is still empty, as the Reset above
  // left it.
  const auto build = [&](const pdf::viewer::Destination* destination) {
    return !Try(m_ctx, [&] {
      CTessikViewBase& host = *this;
      *m_pageView =
          New<PageViewContext>(m_ctx, *document, host, GetViewSize(), pdf::viewer::ScrollBars{}, destination);
    });
  };
  const pdf::viewer::Destination* destination = GetDoc().GetPendingDestination();
  // A destination that makes the building fail must not keep the document from being shown, so a
  // second try goes without one. If there was none, the same try is not repeated.
  if (document && !build(destination) && destination) build(nullptr);
  WithPageView([](PageViewContext& view) {
    view.SetGlyphSizeThreshold(kGlyphSizeThreshold);
    view.ForceFullRedraw();
  });
  // These run without a view too: they empty the scroll bars, set the indicator to 0/0 and have
  // the grey background painted.
  UpdateScrollBars();
  RefreshPageIndicator();
  Invalidate();
}

// However little room the pane leaves, each side counts as at least 32, so a client area of 240 x
// 10 is given as 240 x 32.
pdf::viewer::ViewSize CTessikContentDisplayView::GetViewSize() const {
  const auto [width, height] = GetClientRect().Size();
  return {std::max(width, kLeastViewSide), std::max(height, kLeastViewSide)};
}

void CTessikContentDisplayView::OnActivateView(bool activated) {
  if (activated) ShowSoftKeys();
}

void CTessikContentDisplayView::ShowSoftKeys() {
  // Chosen anew at each activation, so that a search still under way gets its Cancel key back.
  GetFrame().SetMenuBar(m_busy ? bar::kBusy : bar::kDocument);
}

void CTessikContentDisplayView::OnPaint(ui::CDC& dc) {
  if (!*m_pageView) return dc.FillSolidRect(GetClientRect(), kEmptyGrey);
  const pdf::viewer::OffscreenSurface& surface = (*m_pageView)->BackBuffer();
  dc.SetDIBitsToDevice({}, {.bits = surface.Bits(),
                            .size = {surface.Size().width, surface.Size().height},
                            .stride = static_cast<int>(surface.RowStride())});
}

void CTessikContentDisplayView::OnSize(CSize) {
  // The frame gives this view all its room; the split pane then takes its share, and that size is the one to
  // keep.
  CClassicSliderWnd& pane = GetFrame().GetSplitPane();
  // SetOpen moves this window while IsLayingOut is true, so the final size comes back to this
  // method and then reaches the line below.
  if (!pane.IsLayingOut()) return pane.SetOpen(pane.IsOpen());
  WithPageView([&](PageViewContext& view) { view.SetViewSize(GetViewSize()); });
}

void CTessikContentDisplayView::UpdateScrollBars() {
  if (!*m_pageView) return m_scrollBars.Update({}, {});
  const pdf::viewer::PageLayout& layout = (*m_pageView)->Layout();
  m_scrollBars.Update(layout.ContentRect(), layout.ViewRect());
}

void CTessikContentDisplayView::OnPageOrZoomChanged(int32_t page, Fixed16_16 zoom) {
  // Telling the toolbar the same again would overwrite a number that is being typed.
  const std::pair now(page, zoom);
  // The new pair is stored before the message goes out, so the same report arriving during the
  // message is not passed on again.
  if (std::exchange(m_notifiedPageAndZoom, now) != now)
    GetFrame().SendMessage(ui::WM_COMMAND, command::kRefreshPageIndicator);
}

void CTessikContentDisplayView::SetWaitCursor(bool show) {
  show ? ui::BeginWaitCursor() : ui::EndWaitCursor();
}

bool CTessikContentDisplayView::OnKeyDown(ui::VirtualKey key, uint32_t flags) {
  // Repeats pile up behind a slow page, and must not go on scrolling after the key is let go.
  if ((flags & ui::KF_REPEAT) && !ui::IsKeyDown(key)) return true;
  WithPageViewAndPump(kShortSlice, [key](PageViewContext& view) {
    pdf::viewer::Navigator& navigator = view.Navigation();
    // A view 300 high moves by 285, which leaves 15 pixels of the old screen in sight.
    const int64_t screen = view.UpdateLayout().ViewRect().Height() - kScreenOverlap;
    switch (key) {
      case ui::VK_PRIOR: return navigator.ScrollUp(screen);
      case ui::VK_NEXT: return navigator.ScrollDown(screen);
      case ui::VK_HOME: return navigator.FirstPage();
      case ui::VK_END: return navigator.LastPage();
      case ui::VK_LEFT: return navigator.ScrollLeft(kScrollLine);
      case ui::VK_UP: return navigator.ScrollUp(kScrollLine);
      case ui::VK_RIGHT: return navigator.ScrollRight(kScrollLine);
      case ui::VK_DOWN: return navigator.ScrollDown(kScrollLine);
      default: return;
    }
  });
  // Keys that the switch passes over count as handled too.
  return true;
}

void CTessikContentDisplayView::OnScroll(ui::ScrollBar bar, ui::ScrollCode code) {
  WithPageView([&](PageViewContext& view) {
    // Starts from the present origin, so the axis that is not being scrolled keeps its place.
    BigPoint origin = view.UpdateLayout().ViewRect().Origin();
    (bar == ui::SB_HORZ ? origin.x : origin.y) = m_scrollBars.Scroll(bar, code);
    view.Navigation().ScrollTo(origin);
  });
}

void CTessikContentDisplayView::OnMouseWheel(ui::ScrollBar bar, int notches) {
  // The sign only chooses the direction below. Two notches make 6 lines before the screen's scale
  // is applied.
  const int distance = std::abs(notches) * kLinesPerNotch * kScrollLine * ui::GetScreenScale();
  WithPageViewAndPump(kShortSlice, [&](PageViewContext& view) {
    pdf::viewer::Navigator& navigator = view.Navigation();
    if (bar == ui::SB_HORZ)
      return notches > 0 ? navigator.ScrollLeft(distance) : navigator.ScrollRight(distance);
    return notches > 0 ? navigator.ScrollUp(distance) : navigator.ScrollDown(distance);
  });
}

bool CTessikContentDisplayView::OnLButtonDown(CPoint point) {
  // A tap that takes the focus back also replaces a half-typed page number in the toolbar with the
  // current page.
  if (!HasFocus()) {
    SetFocus();
    RefreshPageIndicator();
  }
  // With the capture, moves and the release arrive even when the pointer has left the window.
  SetCapture();
  WithPageViewAndPump(kShortSlice, [point](PageViewContext& view) {
    view.Pointer().PostMouseDown(pdf::viewer::ToolMode::Pan, {point.x, point.y});
  });
  return true;
}

void CTessikContentDisplayView::OnMouseMove(CPoint point) {
  WithPageViewAndPump(kShortSlice, [point](PageViewContext& view) {
    view.Pointer().PostMouseMove({point.x, point.y});
  });
}

void CTessikContentDisplayView::OnLButtonUp(CPoint point) {
  WithPageViewAndPump(kFullSlice, [point](PageViewContext& view) {
    view.Pointer().PostMouseUp({point.x, point.y});
  });
  // Comes after the release has been posted, because losing the capture posts an abort, which
  // would otherwise end the gesture first.
  ReleaseCapture();
}

void CTessikContentDisplayView::OnCaptureChanged() {
  WithPageView([](PageViewContext& view) { view.Pointer().PostMouseAbort(); });
}

}  // namespace qv::app
