#pragma once

#include "runtime/app_traits.h"
#include "runtime/byte_string.h"
#include "runtime/cache_set.h"
#include "runtime/errors.h"
#include "runtime/memory_budget.h"
#include "runtime/new.h"
#include "runtime/scheduler.h"

namespace qv {

/// What the whole library shares: the host, the memory budget, the caches and the threads.
///
/// The host makes one on the main thread before anything else, and destroys it after everything else.
class AppContext {
 public:
  explicit AppContext(CTessikAppBase& host);
  AppContext(const AppContext&) = delete;

  /// Memory for `CountedHeap::Free`. It may purge the caches; raises `OutOfMemory`.
  void* Malloc(size_t size);

  /// See `CacheList::Purge`.
  size_t PurgeCaches(size_t target = 0, PurgeOrder order = PurgeOrder::ByUse) {
    return caches_.Purge(target, order);
  }

  const AppTraits& Traits() const { return traits_; }
  MemoryBudget& Budget() { return budget_; }
  CacheList& Caches() { return caches_; }
  qv::Scheduler& Scheduler() { return scheduler_; }
  ThreadImpl& CurrentThread() const { return scheduler_.Current(); }

  /// The running thread's arena. Open a `TransientHeap::Frame` on it before allocating.
  TransientHeap& Arena() const { return CurrentThread().Arena(); }

  /// What all documents share, by name: predefined CMaps, and the CID font files beside the program.
  CacheSet<ByteString>& CMapCache() { return *cmap_cache_; }
  CacheSet<ByteString>& CIDFontCache() { return *cid_font_cache_; }

 private:
  AppTraits traits_;
  MemoryBudget budget_;
  CacheList caches_;
  qv::Scheduler scheduler_;
  Unchained<CacheSet<ByteString>> cmap_cache_;
  Unchained<CacheSet<ByteString>> cid_font_cache_;
};

/// The voluntary switch of a long loop. Raises `ThreadAborted`.
inline void YieldIfAllowed(AppContext& ctx) {
  const ThreadImpl& thread = ctx.CurrentThread();
  if (!thread.MayYield()) return;
  if (thread.watchdog) [[unlikely]]
    (*thread.watchdog)();
  ctx.Scheduler().Yield();
}

/// Keeps the running thread from yielding voluntarily until the scope ends or an error passes.
class NoYieldScope final : public Unwindable {
 public:
  explicit NoYieldScope(AppContext& ctx) : thread_(ctx.CurrentThread()), could_yield_(thread_.MayYield()) {
    thread_.SetMayYield(false);
  }
  NoYieldScope(const NoYieldScope&) = delete;
  ~NoYieldScope() override { thread_.SetMayYield(could_yield_); }

 private:
  ThreadImpl& thread_;
  bool could_yield_;
};

}  // namespace qv
