// The limits within which the library keeps its memory, and the budget that keeps it there.
#pragma once

#include "runtime/counted_heap.h"

namespace qv {

class CacheList;

struct MemoryLimits {
  size_t soft;           ///< An allocation that would pass it purges the caches first.
  size_t purge_quantum;  ///< The least that one purge tries to free.
  size_t hard;           ///< An allocation that would pass it fails.
};

/// What a new context starts with.
inline constexpr MemoryLimits kStartUpLimits = {3'900'000, 1'000'000, 4'000'000};
/// What a host sets before it shows documents.
inline constexpr MemoryLimits kViewerLimits = {9'000'000, 2'000'000, 10'000'000};

/// Keeps the library's memory within its limits, at the expense of the caches.
class MemoryBudget {
 public:
  MemoryBudget(const AppTraits& traits, CacheList& caches) : heap_(traits), caches_(caches) {}

  /// Memory for `CountedHeap::Free`, or null. It may purge the caches; it never raises or yields.
  void* Alloc(size_t size);

  void SetLimits(const MemoryLimits& limits) { limits_ = limits; }
  const MemoryLimits& Limits() const { return limits_; }
  size_t BytesInUse() const { return heap_.BytesInUse(); }
  size_t PeakBytes() const { return heap_.PeakBytes(); }

 private:
  bool WouldPass(size_t limit, size_t size) const { return size > limit || BytesInUse() > limit - size; }
  /// Returns false when a purge is already running.
  bool PurgeFor(size_t size, bool rescore);

  CountedHeap heap_;
  CacheList& caches_;
  MemoryLimits limits_ = kStartUpLimits;
  bool purging_ = false;
};

}  // namespace qv
