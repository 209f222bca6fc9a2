#pragma once

#include "pdf/store/byte_range_set.h"
#include "pdf/store/document_store.h"

// The bytes of a file that a step of the viewer will read. Only a linearized file can tell, and for most
// steps only with usable hints; otherwise the answer is the whole file. Hints that contradict the file raise
// `Malformed`.

namespace qv::pdf::store {

ByteRangeSet64 WholeFile(DocumentStore& store);

/// The hint streams, the start of the main cross-reference section, and the end of the file.
ByteRangeSet64 RangesForOpen(DocumentStore& store);
ByteRangeSet64 RangesForEncrypt(DocumentStore& store);
ByteRangeSet64 RangesForPage(DocumentStore& store, int32_t index);
ByteRangeSet64 RangesForOutlines(DocumentStore& store);
ByteRangeSet64 RangesForNamedDestinations(DocumentStore& store);

}  // namespace qv::pdf::store
