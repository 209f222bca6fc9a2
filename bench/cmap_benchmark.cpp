#include <benchmark/benchmark.h>

#include "pdf/cmap/compiled/compiled_cmaps.h"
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

/// Reads a built-in CMap from its text, as the program's build does.
void Build(benchmark::State& state, std::string_view name, CMapMode mode) {
  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);
  const BuiltInCMap& cmap = *FindBuiltInCMap(CIDCollection::Other, name);
  for (auto _ : state) benchmark::DoNotOptimize(New<CMapCharCodeMap>(ctx, OpenBuiltInCMap(ctx, cmap), mode));
}

/// Opens a built-in CMap as a document's first use of it does, and maps the codes of a page of text.
void Open(benchmark::State& state, std::string_view name, CMapMode mode) {
  CTessikAppBase host;
  AppContext ctx(host);
  ctx.Budget().SetLimits(kViewerLimits);
  const BuiltInCMap& cmap = *FindBuiltInCMap(CIDCollection::Other, name);
  for (auto _ : state) {
    const text::CharCodeMapRef map = FindOrCreateCMap(ctx, cmap, mode);
    for (uint32_t code = 0x8140; code < 0x8140 + 2000; ++code) benchmark::DoNotOptimize(map->MapCID(code));
    ctx.CMapCache().Clear();
  }
}

BENCHMARK_CAPTURE(Unpack, UniJIS_UCS2_H, "UniJIS-UCS2-H");
BENCHMARK_CAPTURE(Build, UniJIS_UCS2_H, "UniJIS-UCS2-H", CMapMode::CID);
BENCHMARK_CAPTURE(Build, UniGB_UCS2_H, "UniGB-UCS2-H", CMapMode::CID);
BENCHMARK_CAPTURE(Build, Japan1_UCS2, "Orvex-Japan1-UCS2", CMapMode::ToUnicode);
BENCHMARK_CAPTURE(Build, 90ms_RKSJ_H, "90ms-RKSJ-H", CMapMode::CID);
BENCHMARK_CAPTURE(Open, 90ms_RKSJ_H, "90ms-RKSJ-H", CMapMode::CID);
BENCHMARK_CAPTURE(Open, Japan1_UCS2, "Orvex-Japan1-UCS2", CMapMode::ToUnicode);

}  // namespace
}  // namespace qv::pdf::cmap
