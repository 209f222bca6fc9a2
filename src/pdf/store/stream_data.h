// Here, not in src/data_io with `qv::data_io`: it needs the store's stream objects and their decryption.
// `OpenStreamData`: a stream object's data, decrypted and decoded as it is read.
#pragma once

#include "data_io/data_block_stream.h"
#include "pdf/store/object.h"

namespace qv::data_io {

struct FilterOptions {
  /// Whether the short keys and filter names of inline images count too.
  bool abbreviations = false;
};

/// The data of a stream object, decrypted and decoded as it is read.
///
/// Raises `Malformed` for an object that is not a stream or whose Length, Filter or DecodeParms make no
/// sense, `Unsupported` for an unknown filter, and `LimitExceeded` for absurdly many filters.
StreamRef OpenStreamData(const pdf::store::Object& stream, const FilterOptions& options = {});

/// The same for content that a page may play thousands of times, such as the form of a plot's marker: a short
/// stream is decoded only once.
StreamRef OpenRecurringStreamData(const pdf::store::Object& stream);

/// As `OpenStreamData`, for raw data that does not follow its dictionary in the file: that of an inline
/// image.
StreamRef ApplyFilters(const StreamRef& raw, const pdf::store::Dictionary& dictionary,
                       const FilterOptions& options);

}  // namespace qv::data_io
