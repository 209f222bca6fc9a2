// The reading order of a document's pages, which is the order of their content.
#pragma once

#include "pdf/store/representation_cache.h"

namespace qv::pdf::reflow {

/// The order in which a page is read when that is the order of its content: there is nothing to record.
struct IdentityReadOrderInfo final : CacheValue {
  size_t MemorySize() const override { return sizeof(*this); }
};

/// The read orders of a document's pages. Every page is read in content order, so `Lookup` gives null for
/// each page dictionary and keeps nothing. It raises what `PageIndexFromKids` raises.
class RORepresentationCache final : public store::RepresentationCache<IdentityReadOrderInfo> {
 public:
  /// The store outlives the cache.
  explicit RORepresentationCache(store::DocumentStore& store);

 private:
  SharedRef<IdentityReadOrderInfo> Build(const store::Object& page) override;

  store::DocumentStore& store_;
};

/// The index of a page of which only the dictionary is at hand. May yield. Raises `Malformed` unless the page
/// is among the kids of its parent.
int32_t PageIndexFromKids(store::DocumentStore& store, const store::Dictionary& page);

}  // namespace qv::pdf::reflow
