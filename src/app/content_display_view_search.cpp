/*
 * Starts, continues and ends text searches for the page view. The find dialog fills m_findRequest
 * and StartSearch hands it to a Searcher held in m_searcher; the handlers for an error or a
 * finished search then end the busy state and post a message box. m_newSearch, set by the dialog
 * or by an error, makes the next start build a new searcher.
 */
#include <utility>

#include "app/content_display_view.h"
#include "app/frame.h"
#include "app/tasks.h"
#include "platform/ui/device.h"

namespace qv::app {

using pdf::textextract::Searcher;
using pdf::textextract::SearchStart;

// Calls need not be counted: only a change of m_busy touches the soft keys and the wait cursor, so
// each begin has one matching end.
void CTessikContentDisplayView::BeginBusy() {
  if (std::exchange(m_busy, true)) return;
  ShowSoftKeys();
  ui::BeginWaitCursor();
}

void CTessikContentDisplayView::EndBusy() {
  if (!std::exchange(m_busy, false)) return;
  ShowSoftKeys();
  ui::EndWaitCursor();
}

void CTessikContentDisplayView::OnFindText() {
  if (m_busy) return;
  m_newSearch = true;
  CFindDialog dialog(GetFrame(), m_findRequest);
  if (dialog.DoModal() != ui::IDOK) return;
  m_findRequest = dialog.GetRequest();
  m_findNextEnabled = !m_findRequest.text.empty();
  if (m_findNextEnabled) StartSearch();
}

void CTessikContentDisplayView::StartSearch() {
  const bool started = WithPageView([this](PageViewContext& view) {
    // The exchange stands first so that the flag is cleared whichever condition holds; a searcher
    // that is still running is otherwise kept and started again.
    if (std::exchange(m_newSearch, false) || !*m_searcher || !(*m_searcher)->IsRunning()) {
      const auto& [text, options] = m_findRequest;
      m_searcher->Reset();
      *m_searcher = New<Searcher>(m_ctx, view, SearchStart(view, options), text, options);
    }
    BeginBusy();
    (*m_searcher)->Start();
  });
  // The failure may come after BeginBusy, so the busy state has to be undone here.
  if (!started) CancelSearch();
}

void CTessikContentDisplayView::CancelSearch() {
  EndBusy();
  m_searcher->Reset();
}

void CTessikContentDisplayView::OnSearchError(const ErrorRecord&) {
  EndBusy();
  (*m_pageView)->Document().ClearSelection();
  MessageBoxTask::Post(m_ctx, GetFrame(), {text::kSearchFailed, text::kSearchProgress, ui::MB_OK});
  m_newSearch = true;
}

void CTessikContentDisplayView::OnSearchFinished(int32_t match_count) {
  EndBusy();
  m_findNextEnabled = false;
  (*m_pageView)->Document().ClearSelection();
  MessageBoxTask::Post(m_ctx, GetFrame(), {text::kMatchCount, text::kSearchProgress, ui::MB_OK, match_count});
}

bool CTessikContentDisplayView::AskWrap(Id question) {
  return MessageBoxTask::Post(m_ctx, GetFrame(),
                              {.text = question,
                               .caption = text::kSearchProgress,
                               .type = ui::MB_YESNO | ui::MB_ICONQUESTION,
                               .busy_view = this}) == ui::IDYES;
}

}  // namespace qv::app
