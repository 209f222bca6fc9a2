#include <benchmark/benchmark.h>

#include <algorithm>

#include "headless/headless_app.h"
#include "headless/headless_host.h"
#include "support/test_document.h"
#include "support/text_font.h"

namespace qv::test {
namespace {

std::string MakeDocument(int pages, int lines) {
  std::string content;
  for (int line = 0; line < lines; ++line) {
    content +=
        TextLine(line * 15, "[(Line " + std::to_string(line) + " has sev) 25 (eral w) 10 (ords in it.)] TJ");
  }
  PdfBuilder pdf;
  const PdfRef font = AddTextFont(pdf);
  for (int page = 0; page < pages; ++page) pdf.AddPage(content, "/Font << /F " + font + " >>");
  return pdf.Build();
}

/// `matches` times "ab", in lines of forty, spread evenly over the pages.
std::string MakeMatches(int32_t pages, int32_t matches) {
  PdfBuilder pdf;
  const PdfRef font = AddTextFont(pdf);
  for (int32_t page = 0; page < pages; ++page) {
    std::string content = "BT /F 3 Tf 1 TL 10 780 Td ";
    for (int32_t left = matches / pages; left > 0; left -= 40) {
      std::string line;
      for (int32_t i = 0; i < std::min(left, 40); ++i) line += "ab ";
      content += "(" + line + ") ' ";
    }
    pdf.AddPage(content + "ET", "/Font << /F " + font + " >>");
  }
  return pdf.Build();
}

/// Counts the matches of `text` in `document` from cold caches, and checks that there are `matches`.
void CountMatches(benchmark::State& state, const std::string& document, std::u16string_view text,
                  int32_t matches) {
  headless::HeadlessApp app;
  headless::HeadlessHost host(app.Context());
  if (host.Open(MakeMemoryFile(app.Context(), document))) {
    return state.SkipWithError("the document does not open");
  }
  host.ShowView({});
  for (auto _ : state) {
    app.Context().PurgeCaches();
    const headless::SearchResult result = host.CountMatches(text);
    if (result.error || !result.unread_pages.empty() || result.match_count != matches)
      state.SkipWithError("the search went wrong");
  }
  state.counters["peak_bytes"] = static_cast<double>(app.Context().Budget().PeakBytes());
}

/// Searches for a text that is nowhere, but begins like one that is on every line.
void Search(benchmark::State& state, int pages, int lines) {
  CountMatches(state, MakeDocument(pages, lines), u"several worlds", 0);
  state.SetItemsProcessed(state.iterations() * pages);
}

/// 32,000 matches, on one page or spread over many: each costs the same however many share its page.
void ManyMatches(benchmark::State& state, int32_t pages) {
  constexpr int32_t kMatches = 32'000;
  CountMatches(state, MakeMatches(pages, kMatches), u"ab", kMatches);
  state.SetItemsProcessed(state.iterations() * kMatches);
}

BENCHMARK_CAPTURE(Search, FullPages, 200, 50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, ManyPages, 2000, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyMatches, OnOnePage, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ManyMatches, OnEightyPages, 80)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::test
