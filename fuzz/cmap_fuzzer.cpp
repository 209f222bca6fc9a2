// Reads the input as a CMap and then as a string to map, through the map and through its compiled image,
// which must answer alike. Its first byte chooses the mode, and whether the CMap is text or packed.

#include <algorithm>
#include <cstdlib>

#include "data_io/data_store.h"
#include "pdf/cmap/cmap_char_code_map.h"
#include "pdf/cmap/compiled/compiled_cmaps.h"
#include "pdf/cmap/packed_cmap.h"
#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

void Fuzz(AppContext& ctx, uint8_t options, data_io::ByteSpan input) {
  data_io::StreamRef source = New<data_io::DataStoreStream>(ctx, New<data_io::RawDataStore>(ctx, input));
  if (options & 2) source = New<CMapDecompressedDataBlockStream>(ctx, input);
  const auto map = New<CMapCharCodeMap>(ctx, source, options & 1 ? CMapMode::ToUnicode : CMapMode::CID);

  CodeMap::PoolBuilder pool(ctx);
  Vector<uint32_t> words(ctx);
  map->WriteImage([&](CodeMap::Values node) { return pool.Add(node); },
                  [&](CodeMap::Values part) { words.Append(part); });
  const auto compiled = New<CompiledCMap>(ctx, pool.View(), words.Span());
  if (compiled->GetWMode() != map->GetWMode()) std::abort();

  while (!input.empty()) {
    const size_t size_before = input.size();
    data_io::ByteSpan same = input;
    const text::CharCodeMapping mapping = map->MapNext(input);
    const text::CharCodeMapping compiled_mapping = compiled->MapNext(same);
    const size_t length = size_before - input.size();
    if (length == 0 || length > CodeRange::kMaxLength) std::abort();
    if (same.size() != input.size() || compiled_mapping.is_word_space != mapping.is_word_space ||
        compiled_mapping.run.has_value() != mapping.run.has_value() ||
        !std::ranges::equal(compiled_mapping.Values(), mapping.Values())) {
      std::abort();
    }
  }
}

}  // namespace
}  // namespace qv::pdf::cmap

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static CTessikAppBase host;
  static qv::AppContext ctx(host);
  qv::Try(ctx, [&] { qv::pdf::cmap::Fuzz(ctx, data[0], {data + 1, size - 1}); });
  ctx.Arena().Clear();
  if (ctx.Budget().BytesInUse() != 0) std::abort();
  return 0;
}
