#include "pdf/textextract/view_search/searcher.h"

#include <algorithm>

#include "pdf/document/page_tree.h"
#include "pdf/textextract/highlight.h"
#include "pdf/textextract/search_dl_consumer.h"
#include "pdf/viewer/document_representations.h"
#include "pdf/viewer/page_view_context.h"
#include "pdf/viewer/text_selection.h"

namespace qv::pdf::textextract {

/// Goes from the start to one end of the document, and then from the other end to the start.
class SearcherThreadImpl final : public ThreadImpl, private FindOnPageSearchClient {
 public:
  SearcherThreadImpl(AppContext& ctx, Searcher& searcher)
      : ThreadImpl(ctx),
        searcher_(searcher),
        view_(searcher.view_),
        match_stack_(ctx, kMatchesPerChunk),
        pending_(ctx) {}

 private:
  /// A page can only be read forwards; this turns its matches round.
  using MatchStack = ChunkedStack<TextRange>;

  static constexpr size_t kMatchesPerChunk = 10;
  static constexpr size_t kPointsPerChunk = 64;
  /// Matches whose highlights are found together, in one replay of their page. Finding each alone would make
  /// a page of many matches cost the square of their number.
  static constexpr size_t kMatchesPerReplay = 1024;

  void Run() override {
    const auto error = Try(Context(), [&] {
      SearchDocument();
      view_.Host().OnSearchFinished(match_count_);
    });
    if (error) view_.Host().OnSearchError(*error);
  }

  void SearchDocument() {
    // A text that folds to nothing would fail on every page, not because of any.
    Require(Context(), !searcher_.pattern_.Text().empty());
    const TextRange before = {{}, searcher_.start_};
    const TextRange behind = {searcher_.start_,
                              document::MakeEndPosition<TextPosition>(view_.Document().Store())};
    if (searcher_.backwards_) {
      SearchRange(before);
      if (behind.start != behind.end && view_.Host().AskWrapToEnd()) SearchRange(behind);
    } else {
      SearchRange(behind);
      if (before.start != before.end && view_.Host().AskWrapToStart()) SearchRange(before);
    }
  }

  void SearchRange(const TextRange& range) {
    range_ = range;
    const int32_t last =
        std::min(range.end == TextPosition{range.end.page} ? range.end.page - 1 : range.end.page,
                 view_.Document().PageInfos().PageCount() - 1);
    if (searcher_.backwards_) {
      // A match that ends in the range may begin on the page before it.
      for (int32_t page = last; page >= range.start.page - 1; --page) SearchPage(page);
    } else {
      for (int32_t page = range.start.page; page <= last; ++page) SearchPage(page);
    }
  }

  /// Delivers the matches that begin on the page, reading on into the next for as long as one is undecided.
  /// A page that cannot be read ends where it fails, and is reported when it is the one being searched: the
  /// page after is searched on its own turn.
  void SearchPage(const int32_t searched) {
    viewer::DocViewContext& document = view_.Document();
    SearchWindow window(Context(), searcher_.pattern_, *this);
    const auto error = Try(Context(), [&] {
      for (int32_t page = searched;; ++page) {
        bool available = false;
        const auto fault = Try(Context(), [&] {
          available = document.PageInfos().PageAvailable(page);
          if (available) SearchDLConsumer(document.Caches().ForText(), page, window).RunTextConsumer();
        });
        if (fault && fault->Is(RuntimeCode::ThreadAborted)) ThrowError(Context(), *fault);
        if (fault && page == searched) view_.Host().OnSearchPageError(page, *fault);
        if (!fault && !available) break;
        YieldIfAllowed(Context());
        if (window.Flush()) break;
      }
    });
    // The matches before a fault are shown all the same.
    DeliverPending(false);
    if (error) ThrowError(Context(), *error);
    while (!match_stack_.empty()) {
      for (; !match_stack_.empty() && pending_.size() < kMatchesPerReplay; match_stack_.Pop())
        pending_.PushBack(match_stack_.Back());
      std::ranges::reverse(pending_);
      DeliverPending(true);
    }
  }

  void OnMatch(const TextRange& match) override {
    if (searcher_.backwards_) {
      if (range_.Contains(match.end)) match_stack_.Push(match);
    } else if (range_.Contains(match.start)) {
      pending_.PushBack(match);
      if (pending_.size() == kMatchesPerReplay) DeliverPending(false);
    }
  }

  /// Delivers the pending matches, which are in the order of their starts, each with its highlight on the
  /// page where it begins.
  void DeliverPending(bool last_first) {
    if (pending_.empty()) return;
    viewer::DocViewContext& document = view_.Document();
    const int32_t page = pending_[0].start.page;
    Highlights highlights(Context());
    const bool known =
        document.PageInfos().IsPageAvailable(page) && std::ranges::is_sorted(pending_, {}, &TextRange::start);
    if (known) HighlightRanges(document.Caches().ForText(), highlights, page, pending_);
    for (size_t i = 0; i < pending_.size(); ++i) {
      const size_t at = last_first ? pending_.size() - 1 - i : i;
      const TextRange match = pending_[at];
      PathPoints quads(Context(), kPointsPerChunk);
      if (known && match.start.page == page) highlights.AppendQuadsOf(static_cast<uint32_t>(at), quads);
      Deliver(match, known && match.start.page == page ? &quads : nullptr);
    }
    pending_.Clear();
  }

  /// `highlight` is that of the match on its first page, when it is known.
  void Deliver(const TextRange& match, PathPoints* highlight) {
    ++match_count_;
    view_.Host().EndBusy();
    view_.Document().ClearSelection();
    if (highlight) {
      view_.Document().SetSelection(match, match.start.page, std::move(*highlight));
    } else {
      view_.Document().SetSelection(match);
    }
    ScrollSelectionIntoView(view_, viewer::ScrollPlacement::OnItsPage);
    searcher_.find_next_.Wait();
  }

  Searcher& searcher_;
  viewer::PageViewContext& view_;
  TextRange range_;  ///< Of the present pass.
  MatchStack match_stack_;
  Vector<TextRange> pending_;  ///< Matches of one page that wait for their highlights.
  int32_t match_count_ = 0;
};

TextPosition SearchStart(const viewer::PageViewContext& view, const SearchOptions& options) {
  // In the continuous layout the edges of the pages before and after the one that is read are in sight too,
  // and a search that began there would take the reader back or skip ahead.
  const int32_t shown = view.Layout().CurrentPage();
  const std::optional<TextRange>& selection = view.Document().Selection();
  if (selection && selection->end.page >= shown && selection->start.page <= shown) {
    return options.backwards ? selection->end.Before() : selection->start.After();
  }
  return {options.backwards ? shown + 1 : shown};
}

Searcher::Searcher(AppContext& ctx, viewer::PageViewContext& view, const TextPosition& start,
                   std::u16string_view text, const SearchOptions& options)
    : view_(view),
      pattern_(ctx, text, options),
      start_(start),
      backwards_(options.backwards),
      find_next_(ctx, Event::Mode::AutoReset) {}

void Searcher::Start() {
  if (IsRunning()) return find_next_.Set();
  find_next_.Reset();
  thread_ = StartThread<SearcherThreadImpl>(view_.Context(), *this);
}

}  // namespace qv::pdf::textextract
