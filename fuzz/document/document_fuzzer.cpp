// Opens the input as a document, takes a reader's tour of it and reads its outline. Whatever takes long is
// cancelled, so a timeout is a loop that does not yield.

#include <cstdlib>

#include "app/bookmark_thread.h"
#include "headless/document_tour.h"
#include "pdf/content/trace_consumer.h"
#include "pdf/document/display_lists/dl_representation_cache.h"
#include "pdf/document/page_tree.h"

namespace qv::pdf {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPatience = 400ms;

/// Time passes only when it is looked at, as it is once a round, so an input always takes the same steps.
class TickingHost final : public CTessikAppBase {
 public:
  std::chrono::nanoseconds Now() override { return now_ += 1ms; }

 private:
  std::chrono::nanoseconds now_{};
};

/// Outside the fiber, whose stack an abort leaves without running destructors.
std::string first_trace;
std::string second_trace;

/// A page's second replay reads the list that its first recorded, and must tell the same story.
class ReplayTwiceAction final : public viewer::Action {
 public:
  explicit ReplayTwiceAction(viewer::DocViewContext& document) : document_(document) {}

  void Run() override {
    test::DeviceSpaces spaces;
    document::PageDisplayList list(document_.Context(), document::GetPage(document_.Store(), 0), spaces);
    if (Replay(list, first_trace) && Replay(list, second_trace) && first_trace != second_trace) std::abort();
  }

 private:
  /// False when the replay ran out of something, as the other one need not.
  static bool Replay(content::DisplayList& list, std::string& trace) {
    trace.clear();
    const std::optional<ErrorRecord> error =
        Try(list.Context(), [&] { test::TraceConsumer(list.Context(), trace).Play(list); });
    return error != RuntimeCode::OutOfMemory && error != RuntimeCode::StackExhausted;
  }

  viewer::DocViewContext& document_;
};

/// Goes to where each item of the outline leads.
class OutlineFollower final : public app::CTessikBkmkViewBase {
 public:
  explicit OutlineFollower(viewer::PageViewContext& view) : view_(view) {}

  void PostItemsReady(Owned<app::BookmarkList> items) override {
    for (const app::BookmarkElement& element : *items) {
      const store::Dictionary item = element.GetItem(view_.Document().Store());
      view_.Destinations().PostGoToDestination(item.Get(item.Has("A") ? "A" : "Dest"), 0);
    }
  }

 private:
  viewer::PageViewContext& view_;
};

void Fuzz(AppContext& ctx, data_io::ByteSpan file) {
  headless::HeadlessHost host(ctx);
  if (host.Open(New<data_io::RawDataStore>(ctx, file), "owner")) return;
  headless::TourDocument(host, kPatience);
  if (!host.HasView()) return;

  OutlineFollower follower(host.View());
  const ThreadHandle outline = StartThread<app::BookmarkThread>(ctx, host.Document().Store(), follower);
  host.View().Actions().Post(New<ReplayTwiceAction>(ctx, host.View().Document()));
  ctx.Scheduler().Pump(kPatience);
}

}  // namespace
}  // namespace qv::pdf

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qv::pdf::TickingHost host;
  static qv::AppContext ctx(host);
  ctx.Budget().SetLimits(qv::kViewerLimits);
  ctx.Scheduler().Main().SetMayYield(true);  // As in the application.
  qv::Try(ctx, [&] { qv::pdf::Fuzz(ctx, {data, size}); });
  ctx.PurgeCaches();
  ctx.Arena().Clear();
  if (ctx.Budget().BytesInUse() != 0 || ctx.Budget().PeakBytes() > qv::kViewerLimits.hard) std::abort();
  return 0;
}
