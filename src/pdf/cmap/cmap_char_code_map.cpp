#include "pdf/cmap/cmap_char_code_map.h"

#include "pdf/cmap/cmap_parser.h"

namespace qv::pdf::cmap {

CMapCharCodeMap::CMapCharCodeMap(AppContext& ctx, const data_io::StreamRef& source, CMapMode mode)
    : codes_(ctx), mode_(mode) {
  CMapParser(ctx, *this).Read(source);
}

}  // namespace qv::pdf::cmap
