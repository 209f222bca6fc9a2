/*
 * Hosts one document and one view without a window, pumping the scheduler itself. Open pumps until
 * a callback has either moved the new document into place or recorded an error. CountMatches
 * relies on EndBusy to restart the search after each match, until no work is left.
 */
#include "headless/headless_host.h"

namespace headless {

using namespace qv;

std::optional<ErrorRecord> HeadlessHost::Open(const data_io::StoreRef& file, std::string_view password) {
  // Only a view of the caller's text is kept, so the text must last until the document has asked
  // for it.
  password_ = password;
  open_error_.reset();
  const auto error = Try(ctx_, [&] {
    opening_ = New<viewer::DocViewContext>(ctx_, *this, file);
    opening_->StartOpening();
  });
  while (opening_ && !error && !open_error_) ctx_.Scheduler().Pump({});
  // Already empty after a success, since OnDocumentOpened moved it out. After a failure this drops
  // the half-opened document and leaves the present one in place.
  opening_.Reset();
  return error ? error : open_error_;
}

bool HeadlessHost::RequestPassword(MemoryBuffer<char>& password) {
  password = MemoryBuffer<char>(ctx_, std::span(password_));
  return false;
}

void HeadlessHost::ReportError(ErrorKind kind, int32_t /*detail*/) {
  if (kind == ErrorKind::UnsupportedSecurityHandler) open_error_ = RuntimeCode::Unsupported;
}

void HeadlessHost::OnDocumentOpened(viewer::DocViewContext& /*document*/) {
  // The view was made from the old document, so it has to go before that document is replaced.
  view_.Reset();
  document_ = std::move(opening_);
}

void HeadlessHost::OnOpenFailed(std::optional<ErrorRecord> cause) {
  // An unsupported security handler noted by ReportError says more than the cause given here, so
  // it is kept.
  if (!open_error_) open_error_ = cause.value_or(kWrongPassword);
}

viewer::PageViewContext& HeadlessHost::ShowView(viewer::ViewSize size,
                                                const viewer::Destination* destination) {
  view_.Reset();
  view_ = New<viewer::PageViewContext>(ctx_, *document_, *this, size, viewer::ScrollBars(), destination);
  return *view_;
}

void HeadlessHost::Close() {
  view_.Reset();
  opening_.Reset();
  document_.Reset();
}

void HeadlessHost::Settle() {
  constexpr std::chrono::seconds kSlice(1);
  while (ctx_.Scheduler().HasWork()) ctx_.Scheduler().Pump(kSlice);
}

SearchResult HeadlessHost::CountMatches(std::u16string_view text) {
  search_result_ = {};
  pdf::textextract::Searcher searcher(ctx_, *view_, {}, text, {});
  // EndBusy counts only while this pointer is set, so searches that others run in the view leave
  // the result alone.
  const ScopedValue counting(counting_search_, &searcher);
  searcher.Start();
  Settle();
  return search_result_;
}

void HeadlessHost::EndBusy() {
  if (!counting_search_) return;
  ++search_result_.match_count;
  counting_search_->Start();
}

void HeadlessHost::OnViewError(const ErrorRecord& error) {
  if (!view_error_) view_error_ = error;
}

}  // namespace headless
