#pragma once

#include "data_io/data_block_stream.h"
#include "resources/cmap_data.h"

// The predefined CMaps of the Japan1, GB1 and CNS1 collections, which the program carries packed as text and
// compiled for use (compiled/compiled_cmaps.h).
namespace qv::pdf::cmap {

using BuiltInCMap = resources::PackedCMapEntry;
using fonts::CIDCollection;

/// Null when the collection has no CMap of that name; `Other` searches them all. A collection's map from CIDs
/// to Unicode answers to any name that ends like its own, in "-Japan1-UCS2" for example.
const BuiltInCMap* FindBuiltInCMap(CIDCollection collection, std::string_view name);

/// The collection's map from CIDs, as codes of two bytes, to Unicode; null when it has none.
const BuiltInCMap* FindUCS2CMap(CIDCollection collection);

/// The text of the CMap, to be read once. `FindOrCreateCMap` (compiled/compiled_cmaps.h) gives it ready to
/// use.
data_io::StreamRef OpenBuiltInCMap(AppContext& ctx, const BuiltInCMap& cmap);

}  // namespace qv::pdf::cmap
