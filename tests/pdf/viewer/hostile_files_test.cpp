/*
 * Feeds the viewer documents that are broken, oversized, endless or changing under it, and checks
 * which error comes out and what still works. A test builds its document with the inherited `pdf`,
 * opens it through `host`, then shows a view and settles it or tours the document. Failures
 * surface in different places: opening returns its error, drawing leaves one for
 * `host.TakeError()`, and a search reports its own error beside the pages it could not read.
 * Memory limits, time limits and file changes are provoked through `ctx`, its clock and a scratch
 * directory.
 */
#include "data_io/file_data_store.h"
#include "headless/document_tour.h"
#include "pdf/content/display_list.h"
#include "pdf/viewer/viewer_testing.h"
#include "platform/system/utf.h"
#include "runtime/time_limit.h"
#include "support/scratch_home.h"

namespace qv::pdf::viewer {
namespace {

using namespace std::chrono_literals;

/// The test's clock does not get this far by itself.
constexpr auto kEndlessPatience = 1h;

std::string Repeat(const std::string& text, int count) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

class HostileFiles : public ViewerTest {
 protected:
  /// Text, an image, a pattern and a shading. The padding lies between the objects.
  void AddMixedPage(int padding = 0) {
    // With a padding of one block, the objects on either side start more than a block apart, so
    // reading one does not bring in the next.
    const auto pad = [&] { pdf.AddStream("", std::string(padding, ' ')); };
    const PdfRef image = pdf.AddFlateStream(
        "/Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray", "0Az~");
    pad();
    const PdfRef tiles = pdf.AddStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 9 9] /XStep 10 /YStep 10", "0 0 5 5 re f");
    pad();
    // The word "see" holds the two matches that the allocation test expects of a search for "e".
    // The padding also splits the content itself, ahead of the operators that place the image.
    pdf.AddPage("BT /F 9 Tf 2 22 Td (see) Tj ET q /Pattern cs /P scn 0 0 20 9 re f 0 10 9 9 re W n /S sh Q " +
                    std::string(padding, ' ') + "9 0 0 9 20 10 cm /I Do",
                std::string(kHelvetica) + "/XObject << /I " + image + " >> /Pattern << /P " + tiles + R"( >>
        /Shading << /S << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 9 0]
                          /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >>)",
                MediaBox(30, 30));
  }

  // Builds the file anew on each call, so a test can open the same document twice under different
  // conditions.
  std::optional<ErrorRecord> Open() { return host.Open(test::MakeMemoryFile(ctx, pdf.Build())); }

  /// The longest wait is over after that many looks at the clock.
  void HurryClock(int looks) { ctx.Host().clock_step = std::chrono::nanoseconds(kLongestWait) / looks; }
};

TEST_F(HostileFiles, OpeningDrawingAndSearchingSurviveAnyFailedAllocation) {
  AddMixedPage();
  const std::string file = pdf.Build();
  // Fails the first allocation, then the second, and so on, until a run ends before its turn to
  // fail comes. If a run needs 500 allocations, run 501 is the last, and it has to succeed without
  // any error.
  for (size_t n = 1, failed = true; failed; ++n) {
    SCOPED_TRACE("when allocation " + std::to_string(n) + " fails");
    data_io::StoreRef source = test::MakeMemoryFile(ctx, file);
    headless::SearchResult found;
    // Armed after the source exists, so the count starts with the opening and not with the test's
    // own file.
    ctx.Host().FailAllocation(n);
    std::optional<ErrorRecord> error = host.Open(source);
    if (!error) {
      error = Try(ctx, [&] {
        host.ShowView({40, 40});
        host.Settle();
        found = host.CountMatches(u"e");
      });
    }
    failed = ctx.Host().AllocationFailed();
    ctx.Host().FailAllocation(0);

    // One failure may show up as the error of opening or showing, of the search, of the drawing,
    // or of a single page in the search.
    std::vector<std::optional<ErrorRecord>> told = {error, found.error, host.TakeError()};
    for (const auto& [page, unread] : found.unread_pages) told.emplace_back(unread);
    for (const std::optional<ErrorRecord>& each : told) {
      // A back buffer that cannot be had is the failed operation.
      const bool lack_of_memory = each == RuntimeCode::OutOfMemory || each == RuntimeCode::OperationFailed;
      ASSERT_TRUE(!each || (failed && lack_of_memory)) << testing::PrintToString(each);
    }
    // A wrong count must not pass silently. An error from the drawing alone does not excuse it,
    // since that one is not among the conditions here.
    ASSERT_TRUE(error || found.error || !found.unread_pages.empty() || found.match_count == 2);
    host.Close();
    // The test's own reference has to go before the count, or the store's memory would still be in
    // use.
    source = {};
    ASSERT_EQ(ctx.SettledBytes(), 0u);
  }
}

TEST_F(HostileFiles, ContentThatInflatesPastTheBoundEndsItsDrawingAndItsSearch) {
  const std::string text = "BT /F 9 Tf 2 22 Td (see) Tj ET ";
  pdf.AddBarePage(MediaBox(30, 30) + " /Resources << " + std::string(kHelvetica) + " >> /Contents " +
                  pdf.AddStream("/Filter [/FlateDecode /FlateDecode]",
                                test::DeflateBomb(text, content::DisplayList::kMostDecodedBytes, text)));
  ASSERT_EQ(Open(), std::nullopt);
  host.ShowView({40, 40});
  host.Settle();
  EXPECT_EQ(host.TakeError(), RuntimeCode::LimitExceeded);
  const headless::SearchResult found = host.CountMatches(u"see");
  EXPECT_EQ(found.error, std::nullopt);
  EXPECT_EQ(found.unread_pages,
            (std::vector<std::pair<int32_t, ErrorRecord>>{{0, RuntimeCode::LimitExceeded}}));
  // The text goes into the bomb twice but one match is counted: what the search found before the
  // limit stays, although the page is listed as unread.
  EXPECT_EQ(found.match_count, 1);
}

TEST_F(HostileFiles, AnEntryTooDeepOrTooLargeToHoldRefusesOnlyWhatReadsIt) {
  // The first value is small but nested 10,000 deep, the second is flat but 30 million bytes long,
  // so depth and size are tried apart.
  const std::string deep = Repeat("[", 10'000) + Repeat("]", 10'000);
  const std::string large = "(" + std::string(30'000'000, 'x') + ")";
  const std::string text = "BT /F 9 Tf 2 22 Td (see) Tj ET";
  // Where the value stands, what it is, and what becomes of drawing and searching the page.
  const std::tuple<std::string, std::string, std::optional<ErrorRecord>> cases[] = {
      {"page", deep, std::nullopt},
      {"page", large, std::nullopt},
      {"resources", deep, std::nullopt},
      {"annotation", large, std::nullopt},
      // Arrays of arrays, where streams are due.
      {"contents", deep, RuntimeCode::Malformed},
      {"contents", large, RuntimeCode::OutOfMemory},
  };
  for (const auto& [where, value, error] : cases) {
    SCOPED_TRACE(where + " " + value.substr(0, 2));
    PdfBuilder file;
    const PdfRef annotation = file.Add("<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] " +
                                       std::string(where == "annotation" ? "/Contents " + value : "") + " >>");
    // The value lands in one of the four places per case. In the "contents" cases it replaces the
    // text stream, which is why no match is expected there.
    file.AddBarePage(MediaBox(30, 30) + " /Annots [" + annotation + "] /Resources << " + std::string(kHelvetica) +
                     (where == "resources" ? " /Junk " + value : "") + " >> /Contents " +
                     (where == "contents" ? value : file.AddStream("", text).Text()) +
                     (where == "page" ? " /PieceInfo " + value : ""));
    ASSERT_EQ(host.Open(test::MakeMemoryFile(ctx, file.Build())), std::nullopt);
    host.ShowView({40, 40});
    host.Settle();
    EXPECT_EQ(host.TakeError(), error);
    const headless::SearchResult found = host.CountMatches(u"see");
    EXPECT_EQ(found.error, std::nullopt);
    std::vector<std::pair<int32_t, ErrorRecord>> unread;
    if (error) unread.emplace_back(0, *error);
    EXPECT_EQ(found.unread_pages, unread);
    EXPECT_EQ(found.match_count, error ? 0 : 1);
    host.Close();
  }
}

TEST_F(HostileFiles, AFileThatChangesWhileItIsOpenGivesErrors) {
  for (int page = 0; page < 3; ++page) AddMixedPage(data_io::kBlockSize);
  const std::string file = pdf.Build();
  // The first successor shifts all offsets by two bytes, the second is the file backwards. The
  // loop below adds prefixes from nothing up to seven eighths of the file.
  std::vector<std::string> successors = {"%\n" + file, std::string(file.rbegin(), file.rend())};
  for (size_t eighths = 0; eighths < 8; ++eighths)
    successors.push_back(file.substr(0, file.size() * eighths / 8));

  const test::ScratchHome home;
  for (const std::string& successor : successors) {
    // The rounds set how far the view's work may get before the file changes: not begun, a little,
    // or a long way.
    for (const int rounds : {0, 5, 1000}) {
      const std::string path = home.Write("changing.pdf", file);
      ASSERT_FALSE(host.Open(New<data_io::FileDataStore>(ctx, platform::ToUtf16(path))));
      host.ShowView({40, 40});
      RunRounds(rounds);
      home.Write(path, successor);
      // This tour may still succeed with what is in the caches, so its result is not checked.
      // After the purge the next one has to go back to the changed file and must report an error.
      headless::TourDocument(host, kEndlessPatience);
      ctx.PurgeCaches();
      EXPECT_TRUE(headless::TourDocument(host, kEndlessPatience)) << successor.size() << " bytes";
    }
  }
}

TEST_F(HostileFiles, AFileThatIsReplacedByAnotherIsStillReadAsItWas) {
  AddMixedPage();
  const test::ScratchHome home;
  const std::string path = home.Write("replaced.pdf", pdf.Build());
  ASSERT_FALSE(host.Open(New<data_io::FileDataStore>(ctx, platform::ToUtf16(path))));
  // The rename gives the name to another file but leaves the opened one as it was, so reads after
  // the purge still get the old bytes.
  std::filesystem::rename(home.Write("other.pdf", "%PDF"), path);
  ctx.PurgeCaches();
  EXPECT_EQ(headless::TourDocument(host, kEndlessPatience), std::nullopt);
}

TEST_F(HostileFiles, AnOpeningThatGoesOnAndOnFails) {
  const PdfRef empty = pdf.Add("<< /Type /Pages /Count 0 /Kids [] >>");
  const PdfRef page = pdf.AddPage("");
  // The one real page comes after 5000 references to an empty node, which a walk to the first page
  // has to pass.
  pdf.Set(PdfBuilder::kPages, "<< /Type /Pages /Count 1 /Kids [" + Repeat(empty + " ", 5000) + page + "] >>");
  EXPECT_EQ(Open(), std::nullopt);
  // The first opening shows that the file is valid. Now a thousand looks at the clock use up the
  // longest wait, and the same walk runs out of time.
  HurryClock(1000);
  EXPECT_EQ(Open(), RuntimeCode::OperationFailed);
}

TEST_F(HostileFiles, AnOpenActionThatGoesOnAndOnLeavesTheViewAtTheFirstPage) {
  AddPages(2);
  const PdfRef leaf = pdf.Add("<< /Limits [(a) (a)] >>");
  // The name sought is in the last of 20,001 leaves, and the limits of the others, "a" to "a",
  // rule them out one by one.
  pdf.AddToCatalog("/OpenAction (z) /Names << /Dests << /Kids [" + Repeat(leaf + " ", 20000) +
                   "<< /Limits [(z) (z)] /Names [(z) [1 /Fit]] >>] >> >>");
  Show();
  EXPECT_EQ(Layout().CurrentPage(), 1);

  // Every object is at hand by now, so the search of the tree has to yield by itself.
  ctx.Scheduler().Main().SetMayYield(true);
  HurryClock(30);
  // The new view looks for the destination again, this time with about 30 looks at the clock. It
  // gives up with an error and stays on page 0 instead of going to page 1.
  host.ShowView({40, 40});
  EXPECT_EQ(host.TakeError(), RuntimeCode::OperationFailed);
  EXPECT_EQ(Layout().CurrentPage(), 0);
}

}  // namespace
}  // namespace qv::pdf::viewer
