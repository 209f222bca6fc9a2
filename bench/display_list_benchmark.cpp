#include <benchmark/benchmark.h>

#include <string>

#include "pdf/content/trace_consumer.h"
#include "pdf/document/display_lists/dl_representation_cache.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::document {
namespace {

/// Records a stream of `count` pieces, each of which has a coordinate of its own before it.
void Record(benchmark::State& state, int count, const std::string& opening, const std::string& piece,
            const std::string& closing) {
  std::string content = opening;
  for (int i = 0; i < count; ++i)
    content += std::to_string(i % 600) + "." + std::to_string(i) + " " + piece + "\n";
  test::PdfBuilder pdf;
  const test::PdfRef ref = pdf.AddFlateStream("", content + closing);

  test::TestContext ctx;
  test::TestDocument store(ctx, pdf);
  test::DeviceSpaces spaces;
  const store::Dictionary stream = store.GetDictionary(ref);
  for (auto _ : state) {
    FormDisplayList list(ctx, stream, spaces);
    while (!list.IsComplete()) list.Grow();
    if (list.Error()) state.SkipWithError("the content is malformed");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_CAPTURE(Record, OneLongPath, 40000, "0 0 m ", "314.159 l", "S");
BENCHMARK_CAPTURE(Record, ManyPaths, 10000, "", "314.159 2 2 re f", "");
BENCHMARK_CAPTURE(Record, Text, 5000, "BT ", "-12 Td /F1 10 Tf [(Sev) 25 (eral w) 10 (ords)] TJ", "ET");
BENCHMARK_CAPTURE(Record, SmallForm, 8, "0 0 m ", "-1.5 1.558 -1.184 2.121 -0.621 c", "B");

}  // namespace
}  // namespace qv::pdf::document
