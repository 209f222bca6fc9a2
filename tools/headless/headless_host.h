#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/textextract/view_search/searcher.h"
#include "pdf/viewer/page_view_context.h"

namespace headless {

namespace viewer = qv::pdf::viewer;

inline constexpr qv::ErrorRecord kWrongPassword{"headless", 0};

struct SearchResult {
  int32_t match_count = 0;
  std::optional<qv::ErrorRecord> error;  ///< What ended the search early.
  /// The pages, counted from 0, that the search went past because they could not be read.
  std::vector<std::pair<int32_t, qv::ErrorRecord>> unread_pages;
};

/// A host of the viewer without a window, for the page driver, tests, benchmarks and fuzzers: one document
/// and one view of it. It follows no link to another file, and lets no search wrap around. To see or to
/// change what the viewer tells its host, derive from it, and call `Close` before the derived part goes.
///
/// Use it on the main thread. Whatever does not return its error raises it.
class HeadlessHost : public CTessikDocBase, public CTessikViewBase {
 public:
  explicit HeadlessHost(qv::AppContext& ctx) : ctx_(ctx) {}
  virtual ~HeadlessHost() = default;

  /// Opens a document in place of the present one, which stays if that fails. The password is given once, if
  /// it is asked for.
  std::optional<qv::ErrorRecord> Open(const qv::data_io::StoreRef& file, std::string_view password = {});

  /// Makes a view of the document in place of the present one.
  viewer::PageViewContext& ShowView(viewer::ViewSize size, const viewer::Destination* destination = nullptr);

  void Close();

  qv::AppContext& Context() const { return ctx_; }
  viewer::DocViewContext& Document() const { return *document_; }
  viewer::PageViewContext& View() const { return *view_; }
  bool HasView() const { return static_cast<bool>(view_); }

  /// Lets the fibers run until none has anything left to do.
  void Settle();

  /// Searches the whole document in the view, ignoring case, and goes on from each match at once.
  SearchResult CountMatches(std::u16string_view text);

  /// The first error that the view has reported since the last call.
  std::optional<qv::ErrorRecord> TakeError() { return std::exchange(view_error_, std::nullopt); }

 protected:
  bool RequestPassword(qv::MemoryBuffer<char>& password) override;
  bool OnPasswordRejected(int32_t) override { return false; }
  void ReportError(ErrorKind kind, int32_t detail) override;
  void OnDocumentOpened(viewer::DocViewContext& document) override;
  void OnOpenFailed(std::optional<qv::ErrorRecord> cause) override;
  void OpenRemoteDocument(const qv::pdf::store::Object&, const viewer::Destination&) override {}

  void BlitSurface(const viewer::OffscreenSurface&) override {}
  void UpdateScrollBars() override {}
  void OnPageOrZoomChanged(int32_t, qv::Fixed16_16) override {}
  void SetWaitCursor(bool) override {}
  void OnViewError(const qv::ErrorRecord& error) override;
  void EndBusy() override;
  void OnSearchPageError(int32_t page, const qv::ErrorRecord& error) override {
    search_result_.unread_pages.emplace_back(page, error);
  }
  void OnSearchError(const qv::ErrorRecord& error) override { search_result_.error = error; }
  void OnSearchFinished(int32_t) override {}
  bool AskWrapToStart() override { return false; }
  bool AskWrapToEnd() override { return false; }

 private:
  qv::AppContext& ctx_;
  std::string_view password_;
  std::optional<qv::ErrorRecord> open_error_;
  std::optional<qv::ErrorRecord> view_error_;
  qv::pdf::textextract::Searcher* counting_search_ = nullptr;
  SearchResult search_result_;
  qv::Owned<viewer::DocViewContext> opening_;
  qv::Owned<viewer::DocViewContext> document_;
  qv::Owned<viewer::PageViewContext> view_;
};

}  // namespace headless
