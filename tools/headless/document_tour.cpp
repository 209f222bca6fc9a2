/*
 * Runs a fixed series of viewer actions on the host's document and keeps the first error. Step
 * carries the actions: it catches what one raises, pumps the scheduler with the given patience,
 * then collects what the view reported. An action that fails is noted and the next one still runs,
 * except that nothing can follow if there is no view.
 */
#include "headless/document_tour.h"

namespace headless {
namespace {

using namespace qv;
using namespace qv::pdf::viewer;
using pdf::textextract::Searcher;
using pdf::textextract::SearchOptions;

constexpr ViewSize kViewSize = {96, 112};
constexpr Fixed16_16 kCloseZoom = 3_fx;
constexpr int32_t kScrollStep = 30;
constexpr int kMatchesVisited = 2;

class Tour {
 public:
  Tour(HeadlessHost& host, std::chrono::milliseconds patience) : host_(host), patience_(patience) {}

  std::optional<ErrorRecord> Run() {
    Step([&] { host_.ShowView(kViewSize); });
    // Everything below reaches through the view, which is missing if making it raised an error.
    if (!host_.HasView()) return first_error_;
    Step([&] { Drag(ToolMode::SelectText); });
    FollowLink();
    Search({});
    Browse();
    Search({.whole_word = true, .backwards = true});
    return first_error_;
  }

 private:
  void Step(FunctionRef<void()> step) {
    // What the action raises is noted before the pump and what the view reports after it, so the
    // earlier error wins.
    Note(Try(host_.Context(), step));
    host_.Context().Scheduler().Pump(patience_);
    Note(host_.TakeError());
  }

  void Note(std::optional<ErrorRecord> error) {
    if (!first_error_) first_error_ = error;
  }

  void Drag(ToolMode tool) {
    constexpr IntPoint kEnd = {kViewSize.width - 1, kViewSize.height - 1};
    PointerInput& pointer = host_.View().Pointer();
    pointer.PostMouseDown(tool, {});
    pointer.PostMouseMove(kEnd);
    pointer.PostMouseUp(kEnd);
  }

  void FollowLink() {
    LinkFocus& links = host_.View().Links();
    links.SetMode(LinkMode::FollowsView);
    Step([&] { links.ShowFrames(true); });
    Step([&] { links.PostFollowLink(); });
  }

  void Browse() {
    Navigator& go = host_.View().Navigation();
    Step([&] {
      // Both changes share one step, so the scheduler does not run between them.
      go.RotateRight();
      go.SetZoom(ZoomMode::Explicit, kCloseZoom);
    });
    Step([&] { go.ScrollDown(kScrollStep); });
    Step([&] {
      go.SetPageLayout(LayoutMode::Continuous);
      go.SetZoom(ZoomMode::Explicit, kMinZoom);
      go.LastPage();
    });
  }

  void Search(const SearchOptions& options) {
    PageViewContext& view = host_.View();
    // Declared outside the step because later steps start it again. If making it fails, it stays
    // empty and the loop is skipped.
    Owned<Searcher> searcher;
    Step([&] { searcher = New<Searcher>(view.Context(), view, SearchStart(view, options), u"e", options); });
    for (int match = 0; searcher && match < kMatchesVisited; ++match) {
      // The first start looks for a match, and the second goes on from there.
      Step([&] { searcher->Start(); });
      if (!searcher->IsRunning()) return;
    }
  }

  HeadlessHost& host_;
  std::chrono::milliseconds patience_;
  std::optional<ErrorRecord> first_error_;
};

}  // namespace

std::optional<ErrorRecord> TourDocument(HeadlessHost& host, std::chrono::milliseconds patience) {
  return Tour(host, patience).Run();
}

}  // namespace headless
