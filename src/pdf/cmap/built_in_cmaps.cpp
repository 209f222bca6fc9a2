/*
 * Looks up and opens the CMaps listed in the packed directory. Both searches return a pointer into
 * that static directory, so there is nothing to free, and `OpenBuiltInCMap` turns such an entry
 * into a stream over its slice of the packed bytes.
 */
#include "pdf/cmap/built_in_cmaps.h"

#include "pdf/cmap/packed_cmap.h"
#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

constexpr std::string_view kRegistry = "Orvex";

bool IsUCS2CMap(const BuiltInCMap& cmap) { return cmap.name.starts_with(kRegistry); }

// The registry is cut off the entry's name before the comparison: `Orvex-Japan1-UCS2` is tried as
// `-Japan1-UCS2`. Other CMaps need the exact name.
bool AnswersTo(const BuiltInCMap& cmap, std::string_view name) {
  return IsUCS2CMap(cmap) ? name.ends_with(cmap.name.substr(kRegistry.size())) : name == cmap.name;
}

}  // namespace

const BuiltInCMap* FindBuiltInCMap(CIDCollection collection, std::string_view name) {
  for (const BuiltInCMap& cmap : resources::kPackedCMapDirectory) {
    if ((collection == CIDCollection::Other || collection == cmap.collection) && AnswersTo(cmap, name)) {
      return &cmap;
    }
  }
  return nullptr;
}

// Unlike above, `Other` is no wildcard here.
const BuiltInCMap* FindUCS2CMap(CIDCollection collection) {
  for (const BuiltInCMap& cmap : resources::kPackedCMapDirectory) {
    if (collection == cmap.collection && IsUCS2CMap(cmap)) return &cmap;
  }
  return nullptr;
}

data_io::StreamRef OpenBuiltInCMap(AppContext& ctx, const BuiltInCMap& cmap) {
  return New<CMapDecompressedDataBlockStream>(ctx,
                                              resources::PackedCMaps().subspan(cmap.offset, cmap.length));
}

}  // namespace qv::pdf::cmap
