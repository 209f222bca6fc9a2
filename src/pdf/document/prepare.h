#pragma once

#include "pdf/store/document_store.h"

// Each of these tells the document's data store which bytes the next step will read, so that a store whose
// data is slow to arrive can fetch them first. Unless the file is linearized, that is the whole file. Hints
// that contradict the file raise `Malformed`.

namespace qv::pdf::document {

/// The hint streams and the main cross-reference section of a linearized file; nothing of another.
void PrepareOpen(store::DocumentStore& store);
void PreparePage(store::DocumentStore& store, int32_t index);
void PrepareOutlines(store::DocumentStore& store);
void PrepareNamedDestinations(store::DocumentStore& store);

}  // namespace qv::pdf::document
