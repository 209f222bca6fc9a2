// The base of cached values, and the context's list of every cached entry, least recently used first.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "runtime/linked_list.h"
#include "runtime/shared_ref.h"
#include "runtime/tree.h"

namespace qv {

class CacheEntry;
class CacheList;

/// The base of whatever a `CacheSet` can hold.
class CacheValue : public RefCounted {
 public:
  /// The bytes that evicting it would free, itself included.
  virtual size_t MemorySize() const = 0;

  /// Whether its cache may let go of it.
  virtual bool IsEvictable() const { return IsUnique(); }

 private:
  friend class CacheEntry;

  mutable CacheEntry* entry_ = nullptr;  ///< Null before it is cached and after its entry has gone.
};

/// What a purge evicts first.
enum class PurgeOrder {
  ByUse,    ///< The least recently used.
  ByScore,  ///< What took the least time to build, for each byte and each unit of age.
};

/// A cached value with its price. It stands in its set's tree and in the context's `CacheList`.
class CacheEntry : public TreeNode, public LinkedListElement {
 public:
  /// Charges the time of its scope to a cached value that goes on growing, and takes the value's size anew.
  /// The value outlives the timer; it need not be cached.
  class BuildTimer final : public Unwindable {
   public:
    BuildTimer(AppContext& ctx, const CacheValue& value);
    BuildTimer(const BuildTimer&) = delete;
    ~BuildTimer() override;

   private:
    AppContext& ctx_;
    const CacheValue& value_;
    std::chrono::nanoseconds start_;
  };

  virtual ~CacheEntry();

  /// Enters the list as the most recently used, and takes a reference to the value.
  void LinkCacheEntry(CacheList& list, TreeBase& tree, const CacheValue& value,
                      std::chrono::nanoseconds cost);

  const CacheValue& Value() const { return *value_; }

 private:
  friend class CacheList;

  void AddCost(std::chrono::nanoseconds cost);
  float DefaultScore(uint32_t clock) const;

  CacheList* list_ = nullptr;
  TreeBase* tree_ = nullptr;
  const CacheValue* value_ = nullptr;
  std::chrono::nanoseconds cost_{};
  size_t size_ = 0;
  uint32_t stamp_ = 0;  ///< The list's clock when the entry was made. Use does not renew it.
};

/// Every entry of every cache set of a context, least recently used first, with the sum of their sizes.
class CacheList {
 public:
  explicit CacheList(AppContext& ctx) : ctx_(ctx) {}

  /// Evicts entries whose values nobody else holds until at most `target` bytes are cached. Returns the bytes
  /// that stay.
  size_t Purge(size_t target, PurgeOrder order);

  /// Evicts until `amount` bytes have gone or nothing more can.
  size_t PurgeCacheBytes(size_t amount, PurgeOrder order);

  void MarkUsed(CacheEntry& entry) { entries_.PushBack(entry); }

  size_t Bytes() const { return bytes_; }
  size_t PeakBytes() const { return peak_bytes_; }

 private:
  friend class CacheEntry;

  void SortByScore();

  AppContext& ctx_;
  DoublyLinkedList<CacheEntry> entries_;
  size_t count_ = 0;
  size_t bytes_ = 0;
  size_t peak_bytes_ = 0;
  uint32_t clock_ = 0;
  bool purging_ = false;
};

}  // namespace qv
