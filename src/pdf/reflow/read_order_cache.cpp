/*
 * Finds a page's index by searching its parent's kids, and lets the cache use that search purely
 * as a check on the page.
 */
#include "pdf/reflow/read_order_cache.h"

#include "pdf/document/page_tree.h"

namespace qv::pdf::reflow {

RORepresentationCache::RORepresentationCache(store::DocumentStore& store)
    : RepresentationCache(store.Context()), store_(store) {}

SharedRef<IdentityReadOrderInfo> RORepresentationCache::Build(const store::Object& page) {
  // The index is dropped; the call matters for the error it raises when the page is not among its
  // parent's kids.
  PageIndexFromKids(store_, page.AsDictionary());
  return nullptr;
}

int32_t PageIndexFromKids(store::DocumentStore& store, const store::Dictionary& page) {
  const store::Array kids = page.GetDictionary("Parent").GetArray("Kids");
  for (size_t i = 0; i < kids.Size(); ++i) {
    const store::Reference kid = kids.GetReference(i);
    // The dictionary is matched by cache key, and the kid's reference then serves to ask for the
    // index.
    if (kids.GetDictionary(i).CacheKey() == page.CacheKey()) return document::GetPageIndex(store, kid);
    YieldIfAllowed(store.Context());
  }
  ThrowError(store.Context(), RuntimeCode::Malformed);
}

}  // namespace qv::pdf::reflow
