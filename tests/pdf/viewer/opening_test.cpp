/*
 * Scripts the host's side of opening a document and checks which calls it gets back. PromptHost
 * answers password requests from a list and logs what it is told, so a missing, extra or reordered
 * call changes the string that is compared. StartOpening begins the work, and PumpUntilIdle
 * carries it on until it ends or waits. Two tests park the opening on an Event that is not set and
 * destroy the document there; the event and the host are declared first so that they outlive it.
 */
#include "pdf/store/store_testing.h"
#include "pdf/viewer/viewer_testing.h"

namespace qv::pdf::viewer {
namespace {

/// Types passwords from a list, cancels after the last, and spells out what it is told.
class PromptHost final : public headless::HeadlessHost {
 public:
  PromptHost(AppContext& ctx, std::vector<std::string> passwords)
      : HeadlessHost(ctx), passwords_(std::move(passwords)) {}

  std::string log;
  Event* dialog_closed = nullptr;

 private:
  // Returns true to cancel, false once the password is filled in. The size handed over counts the
  // closing zero, so "a" makes two bytes.
  bool RequestPassword(MemoryBuffer<char>& password) override {
    log += "ask ";
    // Comes after the log entry, so that a test can tell the prompt was reached although the wait
    // does not end.
    if (dialog_closed) dialog_closed->Wait();
    if (next_ == passwords_.size()) return true;
    const std::string& typed = passwords_[next_++];
    password = MemoryBuffer<char>(Context(), std::span(typed.c_str(), typed.size() + 1));
    return false;
  }
  // False ends the asking: after the third wrong password the fourth in the list, though right, is
  // not asked for.
  bool OnPasswordRejected(int32_t attempts) override {
    log += "wrong" + std::to_string(attempts) + " ";
    return attempts < 3;
  }
  void ReportError(ErrorKind kind, int32_t) override { log += "error" + std::to_string(int(kind)) + " "; }
  void OnDocumentOpened(DocViewContext&) override { log += "opened"; }
  void OnOpenFailed(std::optional<ErrorRecord> cause) override { log += cause ? "damaged" : "locked"; }

  std::vector<std::string> passwords_;
  size_t next_ = 0;
};

using Opening = ViewerTest;

TEST_F(Opening, AsksForPasswordsAndTellsTheHostOnceHowItEnded) {
  const std::string locked = store::ReadVariant("revision-2");
  // Built before the bad page is added, because the builder keeps what it was given: this file has
  // no page, the later Build has one with a broken /MediaBox.
  const std::string without_pages = pdf.Build();
  pdf.AddBarePage("/MediaBox 7");
  // "/Stranger" is as long as "/Standard", so that replacement shifts no byte offset in the file.
  const struct {
    std::string file;
    std::vector<std::string> passwords;
    std::string_view log;
  } cases[] = {
      {store::ReadVariant("classic"), {}, "opened"},
      {store::ReadVariant("revision-4"), {}, "opened"},
      {locked, {"a", "b", "user"}, "ask wrong1 ask wrong2 ask opened"},
      {locked, {"a", "b", "c", "user"}, "ask wrong1 ask wrong2 ask wrong3 locked"},
      {locked, {"a"}, "ask wrong1 ask locked"},
      {store::Replaced(locked, "/Standard", "/Stranger"), {"user"}, "error2 locked"},
      {"%PDF-1.4 and no more", {}, "damaged"},
      {without_pages, {}, "damaged"},
      {pdf.Build(), {}, "damaged"},
  };
  for (const auto& c : cases) {
    PromptHost prompts(ctx, c.passwords);
    DocViewContext document(ctx, prompts, test::MakeMemoryFile(ctx, c.file));
    document.StartOpening();
    test::PumpUntilIdle(ctx);
    EXPECT_EQ(prompts.log, c.log);
  }
}

TEST_F(Opening, ClosingDuringThePromptTellsTheHostNothing) {
  Event never(ctx, Event::Mode::AutoReset);
  PromptHost prompts(ctx, {});
  prompts.dialog_closed = &never;
  auto document =
      New<DocViewContext>(ctx, prompts, test::MakeMemoryFile(ctx, store::ReadVariant("revision-2")));
  document->StartOpening();
  test::PumpUntilIdle(ctx);
  document.Reset();
  EXPECT_EQ(prompts.log, "ask ");
}

TEST_F(Opening, ADocumentCanCloseWhileItsOpenActionWaitsForAnother) {
  struct Host final : WindowHost {
    using WindowHost::WindowHost;
    void OnDocumentOpened(DocViewContext& document) override {
      New<PageViewContext>(Context(), document, *this, ViewSize{9, 9});
    }
  } opener(ctx);
  Event never(ctx, Event::Mode::AutoReset);
  bool asked = false;
  opener.on_remote = [&](auto&, auto&) { asked = true, never.Wait(); };
  AddPages(1);
  pdf.AddToCatalog("/OpenAction << /S /GoToR /F (other.pdf) /D [0 /Fit] >>");

  DocViewContext document(ctx, opener, test::MakeMemoryFile(ctx, pdf.Build()));
  document.StartOpening();
  test::PumpUntilIdle(ctx);
  // Shows that the action was waiting. The closing itself happens after this line, when document
  // goes out of scope.
  EXPECT_TRUE(asked);
}

TEST_F(Opening, ListenersHearOfEachNewSelectionAndEveryClearing) {
  AddPages(1);
  Show();
  struct Listener final : DocViewContextListener {
    explicit Listener(DocViewContext& document) : DocViewContextListener(document) {}
    void SelectionChanged() override { ++changes; }
    int changes = 0;
  } listener(host.Document());

  const textextract::TextRange range = {{0}, {1}};
  // Clearing counts even with nothing selected, and setting the same range again does not: 1 + 1 +
  // 0 = 2.
  host.Document().ClearSelection();
  host.Document().SetSelection(range);
  host.Document().SetSelection(range);
  EXPECT_EQ(listener.changes, 2);
}

}  // namespace
}  // namespace qv::pdf::viewer
