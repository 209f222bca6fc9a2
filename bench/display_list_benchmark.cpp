#include <benchmark/benchmark.h>

#include <string>

#include "pdf/content/trace_consumer.h"
#include "pdf/document/display_lists/dl_representation_cache.h"
#include "runtime/function_ref.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::document {
namespace {

/// Records the form `ref` of `pdf` whole for each iteration, as each Do of it does. `fault` says what is
/// wrong with a list, or null; a fault ends the benchmark with an error.
void RecordEachTime(benchmark::State& state, const test::PdfBuilder& pdf, test::PdfRef ref,
                    FunctionRef<const char*(const FormDisplayList&)> fault) {
  test::TestContext ctx;
  test::TestDocument store(ctx, pdf);
  test::DeviceSpaces spaces;
  const store::Dictionary stream = store.GetDictionary(ref);
  for (auto _ : state) {
    FormDisplayList list(ctx, stream, spaces);
    while (!list.IsComplete()) list.Grow();
    if (const char* error = fault(list)) state.SkipWithError(error);
  }
}

/// Records a stream of `count` pieces, each of which has a coordinate of its own before it.
void Record(benchmark::State& state, int count, const std::string& opening, const std::string& piece,
            const std::string& closing) {
  std::string content = opening;
  for (int i = 0; i < count; ++i)
    content += std::to_string(i % 600) + "." + std::to_string(i) + " " + piece + "\n";
  test::PdfBuilder pdf;
  const test::PdfRef ref = pdf.AddFlateStream("", content + closing);

  RecordEachTime(state, pdf, ref, [](const FormDisplayList& list) {
    return list.Error() ? "the content is malformed" : nullptr;
  });
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_CAPTURE(Record, OneLongPath, 40000, "0 0 m ", "314.159 l", "S");
BENCHMARK_CAPTURE(Record, ManyPaths, 10000, "", "314.159 2 2 re f", "");
BENCHMARK_CAPTURE(Record, Text, 5000, "BT ", "-12 Td /F1 10 Tf [(Sev) 25 (eral w) 10 (ords)] TJ", "ET");
BENCHMARK_CAPTURE(Record, SmallForm, 8, "0 0 m ", "-1.5 1.558 -1.184 2.121 -0.621 c", "B");

/// A symbol of a map in fifty layers, recorded as each Do records its form anew; its layer is turned off.
void RecordSymbolInALayer(benchmark::State& state) {
  test::PdfBuilder pdf;
  const test::PdfRef layer = pdf.Add("<< /Type /OCG /Name (Symbols) >>");
  std::string groups = layer.Text();
  for (int i = 1; i < 50; ++i) groups += " " + pdf.Add("<< /Type /OCG /Name (" + std::to_string(i) + ") >>");
  pdf.AddToCatalog("/OCProperties << /OCGs [" + groups + "] /D << /OFF [" + groups + "] >> >>");
  const test::PdfRef ref = pdf.AddStream("/Resources << /Properties << /L " + layer + " >> >>",
                                         "/OC /L BDC 0 0 5 5 re f EMC 1 1 3 3 re f");

  RecordEachTime(state, pdf, ref, [](const FormDisplayList& list) {
    return list.Error() || list.Storage().opcodes.size() != 3 ? "the layer is not hidden" : nullptr;
  });
}

BENCHMARK(RecordSymbolInALayer);

}  // namespace
}  // namespace qv::pdf::document
