/*
 * Gives each document command its action and, for most of them, a rule that tells whether it is
 * enabled and ticked. Plain movements stand in a table that one loop maps, and commands that need
 * a dialog, the search or the toolbar are mapped singly. The movements and most rules go through
 * WithPageView, so without a document nothing moves and those commands show as disabled. Page
 * numbers that the user sees or types count from 1, and the library's from 0, so each crossing
 * adds or takes 1.
 */
#include "app/content_display_view.h"
#include "app/dialogs/details_dialog.h"
#include "app/dialogs/page_number_dialog.h"
#include "app/dialogs/recent_files_dialog.h"
#include "app/dialogs/zoom_dialog.h"
#include "app/document.h"
#include "app/frame.h"
#include "app/text_functions.h"

namespace qv::app {
namespace {

using pdf::viewer::LayoutMode;
using pdf::viewer::Navigator;
using pdf::viewer::PageViewContext;
using pdf::viewer::ZoomMode;
using ui::CommandState;

constexpr int kPercent = 100;

// When the commands can be given, and which are ticked.

CommandState Always(PageViewContext&) { return {}; }
// The first value of a CommandState is whether the command is enabled and the second whether it is
// ticked; rules with one value leave the tick at its default.
CommandState IfValid(PageViewContext& view) { return {view.UpdateLayout().IsPositionValid()}; }
CommandState IfNext(PageViewContext& view) { return {view.Navigation().CanGoNext()}; }
CommandState IfPrevious(PageViewContext& view) {
  return {IfValid(view).enabled && view.Navigation().CanGoPrevious()};
}
// The first page is 0, so this holds from the second page on.
CommandState IfPastFirst(PageViewContext& view) { return {view.UpdateLayout().CurrentPage() > 0}; }
CommandState IfBeforeLast(PageViewContext& view) { return {view.Navigation().CanGoLast()}; }

// With nowhere to go in either direction, as in a document of one page, asking for a page number
// has no use.
CommandState IfOtherPages(PageViewContext& view) {
  return {IfValid(view).enabled && (IfNext(view).enabled || IfPrevious(view).enabled)};
}

// The mode is a template argument because the table holds plain function pointers, which cannot
// carry a captured value.
template <ZoomMode kMode>
CommandState TickZoom(PageViewContext& view) {
  // The tick does not depend on the command being enabled, unlike in TickLayout, where a disabled
  // command loses its tick.
  return {IfValid(view).enabled, view.Layout().Settings().zoom_mode == kMode};
}

template <LayoutMode kMode>
CommandState TickLayout(PageViewContext& view) {
  // Continuous layout needs at least two pages; the other modes need only a valid position.
  const bool enabled =
      IfValid(view).enabled && (kMode != LayoutMode::Continuous || view.Layout().PageCount() > 1);
  return {enabled, enabled && view.Layout().Mode() == kMode};
}

/// A command that only moves the view.
struct Movement {
  Id command;
  // Plain pointers, so the lambdas in the table must not capture anything.
  void (*move)(Navigator&);
  CommandState (*state)(PageViewContext&);
};

// An entry here is all that a new movement needs, as the loop in MapDocumentCommands maps whatever
// the table holds.
constexpr Movement kMovements[] = {
    {command::kZoomOut, [](Navigator& go) { go.ZoomOut(); }, IfValid},
    {command::kFitScreen, [](Navigator& go) { go.SetZoom(ZoomMode::FitPage); }, TickZoom<ZoomMode::FitPage>},
    {command::kFitWidth, [](Navigator& go) { go.SetZoom(ZoomMode::FitWidth); }, TickZoom<ZoomMode::FitWidth>},
    {command::kRotateRight, [](Navigator& go) { go.RotateRight(); }, IfValid},
    {command::kRotateLeft, [](Navigator& go) { go.RotateLeft(); }, IfValid},
    {command::kSinglePage, [](Navigator& go) { go.SetPageLayout(LayoutMode::SinglePage); },
     TickLayout<LayoutMode::SinglePage>},
    {command::kContinuous, [](Navigator& go) { go.SetPageLayout(LayoutMode::Continuous); },
     TickLayout<LayoutMode::Continuous>},
    {command::kNextPage, [](Navigator& go) { go.NextPage(); }, IfNext},
    {command::kPreviousPage, [](Navigator& go) { go.PreviousPage(); }, IfPrevious},
    {command::kFirstPage, [](Navigator& go) { go.FirstPage(); }, IfPastFirst},
    {command::kLastPage, [](Navigator& go) { go.LastPage(); }, IfBeforeLast},
};

}  // namespace

void CTessikContentDisplayView::MapDocumentCommands() {
  // Without a document, or after an error, a command is disabled.
  const auto when = [this](CommandState (*rule)(PageViewContext&)) {
    // The rule is copied into the closure, since it is called long after this lambda and its
    // argument are gone.
    return [this, rule] {
      CommandState state{.enabled = false};
      WithPageView([&](PageViewContext& view) { state = rule(view); });
      return state;
    };
  };
  for (const Movement& movement : kMovements) {
    // Holding the entry by reference outlives the loop because the table has static storage.
    const auto move = [this, &movement] {
      WithPageView([&](PageViewContext& view) { movement.move(view.Navigation()); });
    };
    MapCommands({{movement.command, move, when(movement.state)}});
  }
  // Zooming in keeps the focused link in view, which only the view as a whole knows of.
  const auto zoom_in = [this] {
    WithPageView([](PageViewContext& view) { view.Navigation().ZoomIn(view.Links().VisibleFocus()); });
  };
  // Find Next and Cancel read this window's own flags, so their rules do not go through the helper
  // above. Cancel is enabled only during a search, and Find Next needs both its flag and a view.
  MapCommands({
      {command::kZoomIn, zoom_in, when(IfValid)},
      {command::kZoomTo, [this] { AskZoom(); }, when(TickZoom<ZoomMode::Explicit>)},
      {command::kGoToPage, [this] { AskPageNumber(); }, when(IfOtherPages)},
      {command::kDetails, [this] { ShowDetails(); }, when(Always)},
      {command::kFindText, [this] { OnFindText(); }, when(Always)},
      {command::kFindNext, [this] { StartSearch(); },
       [this] { return CommandState{m_findNextEnabled && *m_pageView}; }},
      {command::kCancel, [this] { CancelSearch(); }, [this] { return CommandState{m_busy}; }},
      {command::kOpen, [this] { OnOpen(); }},
      {command::kRefreshPageIndicator, [this] { RefreshPageIndicator(); }},
      {command::kGoToTypedPage, [this] { GoToTypedPage(); }},
  });
}

// Without a view both numbers stay 0 and the box shows 0/0; on the first of 12 pages it shows
// 1/12.
void CTessikContentDisplayView::RefreshPageIndicator() {
  int32_t page = 0;
  int32_t count = 0;
  WithPageView([&](PageViewContext& view) {
    page = view.UpdateLayout().CurrentPage() + 1;
    count = view.Layout().PageCount();
  });
  CClassicToolBar& toolbar = GetFrame().GetToolBar();
  toolbar.SetPageText(FormatInt64(page) + u'/' + FormatInt64(count));
  // Whether its buttons can be used goes with the page and the document.
  toolbar.Invalidate();
}

void CTessikContentDisplayView::GoToTypedPage() {
  // A box that does not start with a number gives 0, which is checked like any other page number.
  const int page = GetFrame().GetToolBar().GetPageNumber();
  if (!GetFrame().CheckPageNumber(page, *m_pageView ? (*m_pageView)->Layout().PageCount() : 0)) {
    // The refused number would otherwise stay until the focus moves, as if it had been taken.
    RefreshPageIndicator();
    GetFrame().GetToolBar().SelectPageText();
    return;
  }
  // A typed 5 goes to the page with index 4.
  WithPageView([page](PageViewContext& view) { view.Navigation().GoToPage(page - 1); });
  // Needed even if the page stays the same, because then no change is reported and the box would
  // keep the bare number in place of 5/12.
  RefreshPageIndicator();
  // Gives the keys back to the page, so that they scroll again instead of typing.
  SetFocus();
}

void CTessikContentDisplayView::AskPageNumber() {
  // This reference is for filling the dialog only. The view can be replaced while the dialog runs,
  // so the request after it looks the view up again.
  const pdf::viewer::PageLayout& layout = (*m_pageView)->Layout();
  CPageNumDialog dialog(GetFrame(), layout.CurrentPage() + 1, layout.PageCount());
  if (dialog.DoModal() != ui::IDOK) return;
  WithPageView([&](PageViewContext& view) { view.Navigation().GoToPage(dialog.GetPage() - 1); });
}

void CTessikContentDisplayView::AskZoom() {
  // The dialog works in whole percent. Confirming it unchanged at a zoom of 1.254 shows 125 and
  // sets 1.25, and the mode becomes Explicit whatever it was.
  CZoomDialog dialog(GetFrame(), ((*m_pageView)->Layout().Zoom() * kPercent).Round());
  if (dialog.DoModal() != ui::IDOK) return;
  const Fixed16_16 zoom = Fixed16_16::FromInt(dialog.GetPercent()) / kPercent;
  WithPageView([zoom](PageViewContext& view) { view.Navigation().SetZoom(ZoomMode::Explicit, zoom); });
}

void CTessikContentDisplayView::ShowDetails() {
  CDetailsDialog(GetFrame(), ReadDocumentDetails((*m_pageView)->Document().Store())).DoModal();
}

void CTessikContentDisplayView::OnOpen() {
  CTessikFrame& frame = GetFrame();
  // The search works on the document that may be about to be replaced, so it ends before the list
  // opens.
  CancelSearch();
  frame.AllowCancellingRecentFiles();
  const int result =
      frame.ShowRecentFiles([&frame](const std::optional<CString>& path) { frame.OpenFile(*path); });
  // Cancelling brings the toolbar back. While browsing goes on the focus is left alone, and any
  // other result returns it to the page.
  if (result == ui::IDCANCEL) {
    frame.ShowToolBar();
  } else if (result != CRecentFileDlg::kBrowsing) {
    SetFocus();
  }
}

}  // namespace qv::app
