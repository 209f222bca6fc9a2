// The faces of a TrueType collection, which share one file and its tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "data_io/buffered_stream.h"
#include "truetype/sfnt_directory.h"

namespace qv::truetype {

/// Whether a file that starts with this number is a collection of faces.
constexpr bool IsCollectionTag(uint32_t signature) { return signature == Tag("ttcf"); }

/// Where the table directory of one face lies: 0 in a file that holds a single face. In a collection, that of
/// the face named `name`, by its PostScript name or by its family or full name without spaces, or else of the
/// first face. Raises `Malformed` for a collection without faces or with a damaged list of them.
int64_t FindFace(data_io::BufferedStream& stream, std::string_view name);

}  // namespace qv::truetype
