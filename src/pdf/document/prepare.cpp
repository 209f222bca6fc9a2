/*
 * Works out the byte ranges that the next step will read and passes them to the document's data
 * store.
 */
#include "pdf/document/prepare.h"

#include "pdf/store/linearization.h"
#include "pdf/store/range_requests.h"

namespace qv::pdf::document {

void PrepareOpen(store::DocumentStore& store) {
  if (store.Linearization()) store.Data()->RequestRanges(store::RangesForOpen(store));
}

void PreparePage(store::DocumentStore& store, int32_t index) {
  // The first page of a linearized file is requested alone; any other page needs the ranges for
  // opening requested before its own.
  if (store.Linearization() && index != store.Linearization()->FirstPageIndex()) PrepareOpen(store);
  store.Data()->RequestRanges(store::RangesForPage(store, index));
}

void PrepareOutlines(store::DocumentStore& store) {
  PrepareOpen(store);
  store.Data()->RequestRanges(store::RangesForOutlines(store));
}

void PrepareNamedDestinations(store::DocumentStore& store) {
  PrepareOpen(store);
  store.Data()->RequestRanges(store::RangesForNamedDestinations(store));
}

}  // namespace qv::pdf::document
