/*
 * Takes over an unlocked store, builds the shared geometry and caches on it, and only then lets
 * the host create views. Selection changes pass through here to the listeners, with a ready
 * highlight if the caller has one.
 */
#include "pdf/viewer/doc_view_context.h"

#include "pdf/viewer/doc_opener_thread.h"
#include "pdf/viewer/document_representations.h"
#include "runtime/time_limit.h"

namespace qv::pdf::viewer {

DocViewContextListener::DocViewContextListener(DocViewContext& document) {
  document.listeners_.PushFront(*this);
}

DocViewContext::DocViewContext(AppContext& ctx, CTessikDocBase& host, const data_io::StoreRef& source)
    : ctx_(ctx), host_(host), source_(source) {}

void DocViewContext::StartOpening() { opener_ = StartThread<DocOpenerThread>(ctx_, *this); }

void DocViewContext::DocumentOpened(Owned<store::DocumentStore> store) {
  store_ = std::move(store);
  RunWithTimeLimit(ctx_, [this] {
    page_infos_ = New<DocInfoManager>(ctx_, *store_);
    caches_ = New<DocumentRepresentations>(ctx_, *store_);

    // The first page is the estimate for all others.
    page_infos_->RequestPage(0);
    // Must follow the request, since a page that is not available would only give the default
    // sheet.
    page_infos_->GetPageInfo(0);
  });
  host_.OnDocumentOpened(*this);
}

void DocViewContext::SetSelection(const textextract::TextRange& range) {
  if (selection_ == range) return;
  // The old highlight must go before the listeners are told, or they could draw it for the new
  // range.
  known_highlight_.Reset();
  selection_ = range;
  TellListeners();
}

void DocViewContext::SetSelection(const textextract::TextRange& range, int32_t page, PathPoints quads) {
  if (selection_ == range) return;
  known_page_ = page;
  known_highlight_.Set(std::move(quads));
  selection_ = range;
  TellListeners();
}

void DocViewContext::ClearSelection() {
  known_highlight_.Reset();
  selection_.reset();
  TellListeners();
}

void DocViewContext::TellListeners() {
  for (DocViewContextListener& listener : listeners_) listener.SelectionChanged();
}

}  // namespace qv::pdf::viewer
