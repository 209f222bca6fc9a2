// What a reader waits for, in a window of the phone's size. The document is a book of 36 pages that is made
// here, or the file that the environment variable VELMORA_BENCH_DOCUMENT names.

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

#include "data_io/file_data_store.h"
#include "headless/headless_app.h"
#include "headless/headless_host.h"
#include "platform/system/utf.h"
#include "support/test_document.h"

namespace qv::test {
namespace {

using namespace pdf::viewer;

constexpr ViewSize kWindow = {480, 640};
constexpr char kFontFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

/// An embedded TrueType font with hints, as a word processor would leave it.
PdfRef AddBookFont(PdfBuilder& pdf) {
  std::string widths;
  for (char code = ' '; code <= 'z'; ++code) widths += "450 ";
  std::ostringstream file;
  file << std::ifstream(kFontFile, std::ios::binary).rdbuf();
  const PdfRef program = pdf.AddFlateStream("", file.str());
  return pdf.Add(
      "<< /Subtype /TrueType /BaseFont /Book /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 122 "
      "/Widths [" +
      widths +
      "] /FontDescriptor << /Flags 32 /FontBBox [-200 -300 1000 1000] "
      "/ItalicAngle 0 /StemV 80 /FontFile2 " +
      program + " >> >>");
}

/// Full lines of made-up words, kerned.
std::string MakePageText(std::minstd_rand& random) {
  constexpr int kLines = 48;
  constexpr int kWordsPerLine = 16;
  constexpr int kLongestWord = 9;
  constexpr std::string_view kLetters = "eeeeetttaaaoooiiinnnsssrrhhlldcumfpgwybvkxjqzTAISW,.";
  std::string content = "BT /F 11 Tf 14 TL 56 730 Td\n";
  for (int line = 0; line < kLines; ++line) {
    content += "[";
    for (int word = 0; word < kWordsPerLine; ++word) {
      content += "(";
      for (int left = 1 + random() % kLongestWord; left > 0; --left)
        content += kLetters[random() % kLetters.size()];
      content += " )" + std::to_string(random() % 30);
    }
    content += "] TJ T*\n";
  }
  return content + "ET";
}

std::string MakeBook() {
  constexpr int kPages = 36;
  std::minstd_rand random;
  PdfBuilder pdf;
  const PdfRef font = AddBookFont(pdf);
  for (int page = 0; page < kPages; ++page) {
    const PdfRef content = pdf.AddFlateStream("", MakePageText(random));
    pdf.AddBarePage("/MediaBox [0 0 612 792] /Resources << /Font << /F " + font + " >> >> /Contents " +
                    content);
  }
  return pdf.Build();
}

data_io::StoreRef OpenFile(AppContext& ctx) {
  if (const char* path = std::getenv("VELMORA_BENCH_DOCUMENT")) {
    return New<data_io::FileDataStore>(ctx, platform::ToUtf16(path));
  }
  static const std::string book = MakeBook();
  return MakeMemoryFile(ctx, book);
}

/// A viewer that has just been started on the document, and shows its first page.
class Reader {
 public:
  explicit Reader(benchmark::State& state) : state_(state) {
    data_io::StoreRef file;
    if (Try(app_.Context(), [&] { file = OpenFile(app_.Context()); }) || host_.Open(file)) {
      state_.SkipWithError("the document does not open");
      return;
    }
    host_.ShowView(kWindow).Navigation().SetZoom(ZoomMode::FitWidth);
    Wait();
  }

  ~Reader() { state_.counters["peak_bytes"] = static_cast<double>(app_.Context().Budget().PeakBytes()); }

  bool IsOpen() const { return host_.HasView(); }
  Navigator& Navigation() const { return host_.View().Navigation(); }

  /// Until the window is complete.
  void Wait() {
    host_.Settle();
    if (host_.TakeError()) state_.SkipWithError("a page could not be drawn");
  }

  /// Outside the measurement, so that what follows meets its pages for the first time.
  void StartAfresh() {
    state_.PauseTiming();
    Navigation().FirstPage();
    app_.Context().PurgeCaches();
    host_.View().ForceFullRedraw();
    Wait();
    state_.ResumeTiming();
  }

  void Search(std::u16string_view text) {
    const headless::SearchResult found = host_.CountMatches(text);
    if (found.error || !found.unread_pages.empty()) state_.SkipWithError("the search failed");
  }

 private:
  benchmark::State& state_;
  headless::HeadlessApp app_;
  headless::HeadlessHost host_{app_.Context()};
};

void FirstPage(benchmark::State& state) {
  if (!Reader(state).IsOpen()) return;
  for (auto _ : state) Reader reader(state);
}

/// Reads the document from end to end, and times each step.
void Read(benchmark::State& state, LayoutMode layout, void (*step)(Navigator&)) {
  Reader reader(state);
  if (!reader.IsOpen()) return;
  reader.Navigation().SetPageLayout(layout);
  reader.Wait();
  if (!reader.Navigation().CanGoNext()) return state.SkipWithError("the document has too few pages");
  for (auto _ : state) {
    step(reader.Navigation());
    reader.Wait();
    if (!reader.Navigation().CanGoNext()) reader.StartAfresh();
  }
}

void PageTurn(benchmark::State& state) {
  Read(state, LayoutMode::SinglePage, [](Navigator& navigator) { navigator.NextPage(); });
}

void ScrollTenPixels(benchmark::State& state) {
  Read(state, LayoutMode::Continuous, [](Navigator& navigator) { navigator.ScrollDown(10); });
}

/// For a text that is nowhere, so that every page is read.
void SearchAllPages(benchmark::State& state) {
  Reader reader(state);
  if (!reader.IsOpen()) return;
  for (auto _ : state) {
    reader.StartAfresh();
    reader.Search(u"the needle in the haystack");
  }
}

BENCHMARK(FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(PageTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollTenPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchAllPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::test
