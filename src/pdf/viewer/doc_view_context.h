// One open document, and what its views share: the store, the pages' geometry, the caches and the selection.
#pragma once

#include <optional>

#include "data_io/data_store.h"
#include "pdf/textextract/text_position.h"
#include "pdf/viewer/doc_info_manager.h"
#include "pdf/viewer/host_interfaces.h"
#include "runtime/optional.h"
#include "runtime/packed_point.h"
#include "runtime/thread_handle.h"

namespace qv::pdf::viewer {

struct DocumentRepresentations;

/// Told, for as long as it lives, when a document's selection changes. The newest listener is told first.
class DocViewContextListener : public LinkedListElement {
 public:
  /// Called on the thread that made the change. It may yield.
  virtual void SelectionChanged() = 0;

 protected:
  explicit DocViewContextListener(DocViewContext& document);
  ~DocViewContextListener() = default;

 private:
  Finalizer<&LinkedListElement::Unlink> unlinker_{this};
};

/// One document, and what its views share: the store, the pages' geometry, the caches and the selection.
///
///     document = New<DocViewContext>(ctx, host, New<data_io::FileDataStore>(ctx, path));
///     document->StartOpening();
///     while (!done) ctx.Scheduler().Pump(200ms);  // until OnDocumentOpened or OnOpenFailed
///
/// It outlives its views and searches. Destroying it aborts an opening that has not ended, without a word to
/// the host.
class DocViewContext {
 public:
  DocViewContext(AppContext& ctx, CTessikDocBase& host, const data_io::StoreRef& source);
  DocViewContext(const DocViewContext&) = delete;

  /// Returns at once: the file is read, and the password asked for, on a fiber of its own. Call it once.
  void StartOpening();

  AppContext& Context() const { return ctx_; }
  CTessikDocBase& Host() const { return host_; }

  /// These exist from `OnDocumentOpened` on.
  store::DocumentStore& Store() const { return *store_; }
  DocInfoManager& PageInfos() const { return *page_infos_; }
  DocumentRepresentations& Caches() const { return *caches_; }

  const std::optional<textextract::TextRange>& Selection() const { return selection_; }

  /// Tells the listeners unless the range is selected already.
  void SetSelection(const textextract::TextRange& range);
  /// The same, by one who has found its highlight on `page` already: the quadrilaterals that
  /// `textextract::HighlightRange` would give there.
  void SetSelection(const textextract::TextRange& range, int32_t page, PathPoints quads);

  /// The highlight of the selection on `page`, when it came with the selection; otherwise null.
  const PathPoints* KnownHighlight(int32_t page) const {
    return selection_ && known_highlight_ && known_page_ == page ? &*known_highlight_ : nullptr;
  }

  /// Tells the listeners even if nothing was selected.
  void ClearSelection();

 private:
  friend class DocOpenerThread;
  friend class DocViewContextListener;

  void DocumentOpened(Owned<store::DocumentStore> store);
  void TellListeners();

  AppContext& ctx_;
  CTessikDocBase& host_;
  data_io::StoreRef source_;
  std::optional<textextract::TextRange> selection_;
  int32_t known_page_ = -1;
  Optional<PathPoints> known_highlight_;  ///< Of the selection, on that page.
  DoublyLinkedList<DocViewContextListener> listeners_;

  // Each of these uses those above it, and so is destroyed before them.
  Owned<store::DocumentStore> store_;
  Owned<DocInfoManager> page_infos_;
  Owned<DocumentRepresentations> caches_;
  ThreadHandle opener_;
};

}  // namespace qv::pdf::viewer
