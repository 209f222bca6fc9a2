#include <benchmark/benchmark.h>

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

/// Searches from cold caches for a text that is nowhere, but begins like one that is on every line.
void Search(benchmark::State& state, int pages, int lines) {
  headless::HeadlessApp app;
  headless::HeadlessHost host(app.Context());
  if (host.Open(MakeMemoryFile(app.Context(), MakeDocument(pages, lines)))) {
    return state.SkipWithError("the document does not open");
  }
  host.ShowView({});
  for (auto _ : state) {
    app.Context().PurgeCaches();
    if (host.CountMatches(u"several worlds").error) state.SkipWithError("the search failed");
  }
  state.SetItemsProcessed(state.iterations() * pages);
  state.counters["peak_bytes"] = static_cast<double>(app.Context().Budget().PeakBytes());
}

BENCHMARK_CAPTURE(Search, FullPages, 200, 50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, ManyPages, 2000, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::test
