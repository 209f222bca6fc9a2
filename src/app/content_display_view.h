// The window in which the pages are shown, and through which every command of a document runs.
#pragma once

#include <chrono>

#include "app/dialogs/find_dialog.h"
#include "app/page_scroll_bars.h"
#include "pdf/textextract/view_search/searcher.h"
#include "pdf/viewer/host_interfaces.h"
#include "pdf/viewer/page_view_context.h"
#include "platform/ui/view.h"

namespace qv::app {

class CTessikDoc;
class CTessikFrame;

/// The window in which the pages are shown, and through which every command of a document runs.
///
/// It owns the library's view of the document and the running search. An error that the library raises for
/// one of its requests is dropped, and the view stays as it was. Its commands are in
/// content_display_view_commands.cpp and its search in content_display_view_search.cpp.
class CTessikContentDisplayView final : public ui::CView, private CTessikViewBase {
 public:
  explicit CTessikContentDisplayView(AppContext& ctx);

  /// Null while no document is shown. A modal loop or a pump can replace it.
  pdf::viewer::PageViewContext* GetPageViewContext() const { return m_pageView->Get(); }

  /// The user's setting.
  Fixed16_16 GetDefaultZoom();

  /// While a search is under way, the only soft key is Cancel.
  void BeginBusy();
  void EndBusy() override;

 private:
  using PageViewContext = pdf::viewer::PageViewContext;

  CTessikFrame& GetFrame();
  CTessikDoc& GetDoc() const;
  void ShowSoftKeys();
  pdf::viewer::ViewSize GetViewSize() const;
  void AttachDocViewContext(pdf::viewer::DocViewContext* document);

  /// Runs a request on the page view context, if there is one. Returns whether it ran to its end.
  bool WithPageView(FunctionRef<void(PageViewContext&)> request);
  /// The same, and then gives the fibers time to answer before the next message.
  void WithPageViewAndPump(std::chrono::milliseconds slice, FunctionRef<void(PageViewContext&)> request);

  uint32_t PreCreateWindow(uint32_t style) override { return style | ui::WS_HSCROLL | ui::WS_VSCROLL; }
  void OnInitialUpdate() override;
  void OnUpdate(void* hint) override;
  void OnActivateView(bool activated) override;
  void OnPaint(ui::CDC& dc) override;
  void OnSize(CSize client) override;
  bool OnKeyDown(ui::VirtualKey key, uint32_t flags) override;
  void OnScroll(ui::ScrollBar bar, ui::ScrollCode code) override;
  void OnMouseWheel(ui::ScrollBar bar, int notches) override;
  bool OnLButtonDown(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnLButtonUp(CPoint point) override;
  void OnCaptureChanged() override;

  // The library calls these, often on a fiber.
  void BlitSurface(const pdf::viewer::OffscreenSurface&) override { Invalidate(); }
  void UpdateScrollBars() override;
  void OnPageOrZoomChanged(int32_t page, Fixed16_16 zoom) override;
  void SetWaitCursor(bool show) override;

  void MapDocumentCommands();
  void RefreshPageIndicator();
  void GoToTypedPage();
  void AskPageNumber();
  void AskZoom();
  void ShowDetails();
  void OnOpen();

  void OnFindText();
  void StartSearch();
  void CancelSearch();
  bool AskWrap(Id question);
  // The search thread calls these.
  void OnSearchError(const ErrorRecord& error) override;
  void OnSearchFinished(int32_t match_count) override;
  bool AskWrapToStart() override { return AskWrap(text::kWrapToStart); }
  bool AskWrapToEnd() override { return AskWrap(text::kWrapToEnd); }

  AppContext& m_ctx;
  PageScrollBars m_scrollBars{*this};
  std::pair<int32_t, Fixed16_16> m_notifiedPageAndZoom;
  FindRequest m_findRequest;
  bool m_busy = false;
  bool m_newSearch = false;
  bool m_findNextEnabled = false;
  Unchained<Owned<PageViewContext>> m_pageView;
  Unchained<Owned<pdf::textextract::Searcher>> m_searcher;
};

}  // namespace qv::app
