#include <benchmark/benchmark.h>

#include "pdf/cmap/built_in_cmaps.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

/// Regenerates the text of a built-in CMap without reading it.
void Unpack(benchmark::State& state, std::string_view name) {
  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);
  const BuiltInCMap& cmap = *FindBuiltInCMap(CIDCollection::Other, name);
  size_t bytes = 0;
  for (auto _ : state) {
    const data_io::StreamRef text = OpenBuiltInCMap(ctx, cmap);
    while (!text->AtEnd()) bytes += text->NextBlock()->Bytes().size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

/// Builds a built-in CMap as a document's first use of it does, past the cache.
void Build(benchmark::State& state, std::string_view name, CMapMode mode) {
  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);
  const BuiltInCMap& cmap = *FindBuiltInCMap(CIDCollection::Other, name);
  for (auto _ : state) benchmark::DoNotOptimize(New<CMapCharCodeMap>(ctx, OpenBuiltInCMap(ctx, cmap), mode));
}

BENCHMARK_CAPTURE(Unpack, UniJIS_UCS2_H, "UniJIS-UCS2-H");
BENCHMARK_CAPTURE(Build, UniJIS_UCS2_H, "UniJIS-UCS2-H", CMapMode::CID);
BENCHMARK_CAPTURE(Build, UniGB_UCS2_H, "UniGB-UCS2-H", CMapMode::CID);
BENCHMARK_CAPTURE(Build, Japan1_UCS2, "Orvex-Japan1-UCS2", CMapMode::ToUnicode);
BENCHMARK_CAPTURE(Build, 90ms_RKSJ_H, "90ms-RKSJ-H", CMapMode::CID);

}  // namespace
}  // namespace qv::pdf::cmap
