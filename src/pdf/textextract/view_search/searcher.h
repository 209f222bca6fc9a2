// One search through a view's document, on a fiber of its own.
#pragma once

#include <string_view>

#include "pdf/textextract/search_pattern.h"
#include "pdf/textextract/text_position.h"
#include "runtime/event.h"
#include "runtime/thread_handle.h"

namespace qv::pdf::viewer {
class PageViewContext;
}

namespace qv::pdf::textextract {

/// Where a new search of the view begins: just past the selection if that touches the page of which most is
/// in sight, and otherwise at the near end of that page.
TextPosition SearchStart(const viewer::PageViewContext& view, const SearchOptions& options);

/// One search through a view's document, on a fiber of its own.
///
///     searcher = New<Searcher>(ctx, view, SearchStart(view, options), u"zeppelin", options);
///     searcher->Start();  // and again for each further match
///
/// At a match it calls the host's `EndBusy`, selects the match, scrolls it into view and waits. At the end of
/// the document it asks the host whether to wrap around, unless it began at the other end. A page that cannot
/// be read, or not to its end, is searched as far as it can be, told to `OnSearchPageError`, and passed. It
/// ends with `OnSearchFinished`, or with `OnSearchError` when it cannot go on at all.
///
/// The view outlives it. Destroying it cancels the search without a word to the host.
class Searcher {
 public:
  /// Raises `Malformed` for an empty text.
  Searcher(AppContext& ctx, viewer::PageViewContext& view, const TextPosition& start,
           std::u16string_view text, const SearchOptions& options);
  Searcher(const Searcher&) = delete;

  /// Begins the search, or lets a running one go on to the next match. Raises `OutOfMemory`.
  void Start();

  /// True also while the search waits at a match.
  bool IsRunning() const { return thread_.IsRunning(); }

 private:
  friend class SearcherThreadImpl;

  viewer::PageViewContext& view_;
  SearchPattern pattern_;
  TextPosition start_;
  bool backwards_;
  Event find_next_;
  ThreadHandle thread_;
};

}  // namespace qv::pdf::textextract
