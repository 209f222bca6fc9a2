/*
 * Fills a map from a CMap's text as it is constructed, and writes it as words.
 */
#include "pdf/cmap/cmap_char_code_map.h"

#include "pdf/cmap/cmap_parser.h"

namespace qv::pdf::cmap {

CMapCharCodeMap::CMapCharCodeMap(AppContext& ctx, const data_io::StreamRef& source, CMapMode mode)
    : codes_(ctx), mode_(mode) {
  // The parser writes straight into this object, so its members must be initialised first.
  CMapParser(ctx, *this).Read(source);
}

void CMapCharCodeMap::WriteImage(FunctionRef<uint32_t(CodeMap::Values)> pool,
                                 FunctionRef<void(CodeMap::Values)> write) const {
  const uint32_t wmode = vertical_;
  write({&wmode, 1});
  codes_.WriteImage(pool, write);
}

}  // namespace qv::pdf::cmap
