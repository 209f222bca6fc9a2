// Caches of values that are dear to build, by key, kept for as long as memory allows.
#pragma once

#include <chrono>
#include <type_traits>

#include "runtime/cache_list.h"

namespace qv {

/// The part of a cache set that does not depend on its key.
class CacheSetBase : public Unwindable {
 protected:
  explicit CacheSetBase(AppContext& ctx);
  CacheSetBase(const CacheSetBase&) = delete;

  std::chrono::nanoseconds Now() const;

  AppContext& ctx_;
  CacheList& list_;
};

/// Keeps values that are dear to build, by key, for as long as memory allows. Any allocation may evict a
/// value that only its cache holds, so hold the reference that a look-up returns while you use the value.
///
/// A key is anything that `<=>` orders. One that owns memory, like `ByteString`, is looked up by its borrowed
/// form and built from the context and that form.
template <class Key, class Value = CacheValue>
class CacheSet final : public CacheSetBase {
 public:
  explicit CacheSet(AppContext& ctx) : CacheSetBase(ctx) {}
  ~CacheSet() override { Clear(); }

  /// The cached value, or null.
  template <class Probe>
  SharedRef<Value> Find(const Probe& key) {
    Entry* entry = tree_.Find(key);
    if (!entry) return nullptr;
    list_.MarkUsed(*entry);
    return SharedRef<Value>(static_cast<Value*>(const_cast<CacheValue*>(&entry->Value())));
  }

  /// The value of the key or else of its neighbour on that side, or null. Looking does not count as a use,
  /// and the pointer is good only until the next allocation.
  const Value* PeekAtOrBefore(const Key& key) const { return ValueOf(tree_.LowerBound(key)); }
  const Value* PeekAtOrAfter(const Key& key) const { return ValueOf(tree_.UpperBound(key)); }

  /// The cached value, or else the one that `build` returns as a `SharedRef`, which is timed and cached
  /// unless it is null. The builder may yield and raise. All builders of one set return the same type.
  template <class Probe, class Build>
  std::invoke_result_t<Build> FindOrCreate(const Probe& key, Build&& build) {
    using Built = std::remove_pointer_t<decltype(build().Get())>;
    if (const SharedRef<Value> cached = Find(key)) return StaticRefCast<Built>(cached);
    const std::chrono::nanoseconds start = Now();
    const SharedRef<Value> built = build();
    if (!built) return nullptr;
    return StaticRefCast<Built>(Insert(key, built, Now() - start));
  }

  /// Caches a value that took `cost` to build, and returns the value to use for the key.
  template <class Probe>
  SharedRef<Value> Insert(const Probe& key, const SharedRef<Value>& value, std::chrono::nanoseconds cost) {
    // The builder may have yielded, so another fiber can have inserted this key by now.
    if (SharedRef<Value> existing = Find(key)) return existing;
    Entry* entry = nullptr;
    if constexpr (std::is_trivially_destructible_v<Key>) {
      entry = ConstructOnHeap<Entry>(ctx_, key);
    } else {
      entry = ConstructOnHeap<Entry>(ctx_, ctx_, key);
    }
    entry->LinkCacheEntry(list_, tree_, *value, cost);
    DestroyAndFree(tree_.InsertOrReplace(*entry));
    return value;
  }

  /// Forgets a key. A value that is held elsewhere lives on.
  template <class Probe>
  void Erase(const Probe& key) {
    DestroyAndFree(tree_.Erase(key));
  }

  void Clear() {
    tree_.Clear([](Entry& entry) { DestroyAndFree(&entry); });
  }

  size_t size() const { return tree_.size(); }

 private:
  struct Entry final : CacheEntry {
    template <class... Args>
    explicit Entry(Args&&... args) : key(std::forward<Args>(args)...) {}

    const Key key;
  };

  static const Value* ValueOf(const Entry* entry) {
    return entry ? static_cast<const Value*>(&entry->Value()) : nullptr;
  }

  Tree<Entry> tree_;
};

}  // namespace qv
