// A run through every page of a long document once the budget is full.

#include <benchmark/benchmark.h>

#include <ctime>

#include "headless/headless_app.h"
#include "headless/headless_host.h"
#include "headless/page_picture.h"
#include "runtime/function_ref.h"
#include "support/test_document.h"
#include "support/text_font.h"

namespace qv::test {
namespace {

constexpr int32_t kPages = 1000;
constexpr int32_t kKidsPerNode = 10;

class Discard final : public headless::PictureSink {
 public:
  void Begin(pdf::viewer::ViewSize /*size*/) override {}
  void AddRow(std::span<const uint8_t> /*pixels*/) override {}
};

/// Pages `first` to `first + count` under `parent`, in nodes of ten kids; returns the kids of `parent`.
std::string AddPageTree(PdfBuilder& pdf, PdfRef parent, int32_t first, int32_t count,
                        const std::vector<PdfRef>& contents, const std::string& resources) {
  std::string kids;
  if (count <= kKidsPerNode) {
    for (int32_t page = first; page < first + count; ++page) {
      kids += pdf.Add("<< /Type /Page /Parent " + parent + " /Resources " + resources + " /Contents " +
                      contents[page] + " >>")
                  .Text() +
              " ";
    }
    return kids;
  }
  int32_t part = 1;
  while (part * kKidsPerNode < count) part *= kKidsPerNode;
  for (int32_t start = first; start < first + count; start += part) {
    const int32_t size = std::min(part, first + count - start);
    const PdfRef node = pdf.Reserve();
    pdf.Set(node, "<< /Type /Pages /Parent " + parent + " /Count " + std::to_string(size) + " /Kids [" +
                      AddPageTree(pdf, node, start, size, contents, resources) + "] >>");
    kids += node.Text() + " ";
  }
  return kids;
}

/// The contents of pages of forty lines of text and a bar.
std::vector<PdfRef> AddContents(PdfBuilder& pdf, int32_t pages) {
  std::vector<PdfRef> contents;
  for (int32_t page = 0; page < pages; ++page) {
    std::string content = "BT /F 10 Tf 12 TL 60 740 Td ";
    for (int line = 0; line < 40; ++line) {
      content += "(Page " + std::to_string(page + 1) + ", line " + std::to_string(line) +
                 ": the quick brown fox jumps over the lazy dog.) ' ";
    }
    content += "ET 0.2 0.4 0.8 rg 60 30 " + std::to_string(1 + page % 490) + " 8 re f";
    contents.push_back(pdf.AddFlateStream("", content));
  }
  return contents;
}

/// Pages of forty lines of text and a bar, in a tree three levels deep, as many writers make it.
std::string MakeLongDocument() {
  PdfBuilder pdf;
  const std::string resources = "<< /Font << /F " + AddTextFont(pdf) + " >> >>";
  const std::vector<PdfRef> contents = AddContents(pdf, kPages);
  pdf.Set(pdf.kPages, "<< /Type /Pages /MediaBox [0 0 612 792] /Count " + std::to_string(kPages) +
                          " /Kids [" + AddPageTree(pdf, pdf.kPages, 0, kPages, contents, resources) + "] >>");
  return pdf.Build();
}

/// Opens the document afresh for each iteration and hands its host to `read`. A document that does not open
/// ends the benchmark with an error.
void OpenEachTime(benchmark::State& state, const std::string& file,
                  FunctionRef<void(headless::HeadlessApp&, headless::HeadlessHost&)> read) {
  for (auto _ : state) {
    headless::HeadlessApp app;
    headless::HeadlessHost host(app.Context());
    if (host.Open(MakeMemoryFile(app.Context(), file)))
      return state.SkipWithError("the document does not open");
    read(app, host);
  }
}

/// Draws every page in order, as a tour or a continuous layout would. The budget is full long before the
/// last hundred pages, which should take no longer than the first hundred.
void WholeDocument(benchmark::State& state) {
  static const std::string file = MakeLongDocument();
  // Processor time, which other work on the machine disturbs less than the clock on the wall.
  std::clock_t first_hundred = 0;
  std::clock_t last_hundred = 0;
  OpenEachTime(state, file, [&](headless::HeadlessApp& app, headless::HeadlessHost& host) {
    Discard sink;
    std::clock_t start = std::clock();
    for (int32_t page = 0; page < kPages; ++page) {
      if (headless::DrawPagePicture(host, page, 1_fx, sink)) return state.SkipWithError("a page failed");
      if (page == 99) first_hundred += std::clock() - start;
      if (page == kPages - 101) start = std::clock();
    }
    last_hundred += std::clock() - start;
    state.counters["peak_bytes"] = static_cast<double>(app.Context().Budget().PeakBytes());
  });
  const auto per_run = [&](std::clock_t total) {
    return 1000.0 * static_cast<double>(total) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
  };
  state.counters["first_hundred_cpu_ms"] = per_run(first_hundred);
  state.counters["last_hundred_cpu_ms"] = per_run(last_hundred);
  state.SetItemsProcessed(state.iterations() * kPages);
}

BENCHMARK(WholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Opens a document of two thousand pages in one Kids array, as some writers make it, and draws only page
/// 1,990, as a reader who follows a link there would. It should cost about what the first page costs.
void FarPageOfAFlatTree(benchmark::State& state) {
  constexpr int32_t kFlatPages = 2'000;
  constexpr int32_t kFarPage = 1'989;
  static const std::string file = [] {
    PdfBuilder pdf;
    const std::string resources = "<< /Font << /F " + AddTextFont(pdf) + " >> >>";
    for (const PdfRef content : AddContents(pdf, kFlatPages))
      pdf.AddBarePage("/Resources " + resources + " /Contents " + content);
    return pdf.Build();
  }();
  OpenEachTime(state, file, [&](headless::HeadlessApp&, headless::HeadlessHost& host) {
    Discard sink;
    if (headless::DrawPagePicture(host, kFarPage, 1_fx, sink)) state.SkipWithError("the page failed");
  });
}

BENCHMARK(FarPageOfAFlatTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::test
