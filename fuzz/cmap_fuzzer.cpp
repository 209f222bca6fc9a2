// Reads the input as a CMap and then as a string to map. Its first byte chooses the mode, and whether the
// CMap is text or packed.

#include <cstdlib>

#include "data_io/data_store.h"
#include "pdf/cmap/cmap_char_code_map.h"
#include "pdf/cmap/packed_cmap.h"
#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

void Fuzz(AppContext& ctx, uint8_t options, data_io::ByteSpan input) {
  data_io::StreamRef source = New<data_io::DataStoreStream>(ctx, New<data_io::RawDataStore>(ctx, input));
  if (options & 2) source = New<CMapDecompressedDataBlockStream>(ctx, input);
  const auto map = New<CMapCharCodeMap>(ctx, source, options & 1 ? CMapMode::ToUnicode : CMapMode::CID);

  while (!input.empty()) {
    const size_t size_before = input.size();
    const text::CharCodeMapping mapping = map->MapNext(input);
    const size_t length = size_before - input.size();
    if (length == 0 || length > CodeRange::kMaxLength) std::abort();
    for ([[maybe_unused]] volatile uint32_t value : mapping.Values()) continue;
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
