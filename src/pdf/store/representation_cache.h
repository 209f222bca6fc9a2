#pragma once

#include "pdf/store/object.h"
#include "runtime/cache_set.h"

namespace qv::pdf::store {

/// Keeps what has been built from a document's arrays and dictionaries, such as display lists and colour
/// spaces, by the identity of those objects. `Representation` is a `CacheValue`; one that goes on growing has
/// itself charged anew with a `CacheEntry::BuildTimer`.
template <class Representation>
class RepresentationCacheBase {
 public:
  explicit RepresentationCacheBase(AppContext& ctx) : entries_(ctx) {}

  /// The representation of `object`; on a miss, the `SharedRef` that `build` returns. An object without an
  /// identity, such as part of an inline image, is built every time. Raises `Malformed` for an object that is
  /// neither an array nor a dictionary.
  template <class Builder>
  SharedRef<Representation> FindOrBuild(const Object& object, Builder&& build) {
    const RepresentationCacheKey key = object.CacheKey();
    if (key.tag == RepresentationCacheKey::kNoTag) return build();
    return entries_.FindOrCreate(key, [&]() -> SharedRef<Representation> { return build(); });
  }

 private:
  CacheSet<RepresentationCacheKey, Representation> entries_;
};

/// A cache that knows how to build its representations.
template <class Representation>
class RepresentationCache : private RepresentationCacheBase<Representation> {
 public:
  SharedRef<Representation> Lookup(const Object& object) {
    return this->FindOrBuild(object, [&] { return Build(object); });
  }

 protected:
  explicit RepresentationCache(AppContext& ctx) : RepresentationCacheBase<Representation>(ctx) {}
  ~RepresentationCache() = default;

  /// May yield and raise.
  virtual SharedRef<Representation> Build(const Object& object) = 0;
};

}  // namespace qv::pdf::store
