#include "runtime/memory_budget.h"

#include <algorithm>

#include "runtime/cache_list.h"
#include "runtime/scope_guards.h"

namespace qv {

void* MemoryBudget::Alloc(size_t size) {
  bool purged = WouldPass(limits_.soft, size) && PurgeFor(size, true);
  if (WouldPass(limits_.hard, size)) return nullptr;

  // When the host's heap fails first, ever larger purges may still make room in it.
  void* block = heap_.Alloc(size);
  for (size_t amount = std::max<size_t>(size, 1); !block && amount < BytesInUse();) {
    amount *= 2;
    purged = PurgeFor(amount, !purged);
    block = heap_.Alloc(size);
  }
  return block;
}

bool MemoryBudget::PurgeFor(size_t size, bool rescore) {
  if (purging_) return false;
  const ScopedValue purging(purging_, true);
  caches_.PurgeCacheBytes(std::max(size, limits_.purge_quantum),
                          rescore ? PurgeOrder::ByScore : PurgeOrder::ByUse);
  return true;
}

}  // namespace qv
