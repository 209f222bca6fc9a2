/*
 * Sets up the shared context and turns failed allocations into raised errors.
 */
#include "runtime/app_context.h"

namespace qv {

// `budget_` is handed `caches_` before that member is constructed, so its constructor may only
// bind the reference.
AppContext::AppContext(CTessikAppBase& host)
    : traits_(host),
      budget_(traits_, caches_),
      caches_(*this),
      scheduler_(*this),
      cmap_cache_(*this),
      cid_font_cache_(*this) {}

void* AppContext::Malloc(size_t size) {
  void* block = budget_.Alloc(size);
  if (!block) ThrowError(*this, RuntimeCode::OutOfMemory);
  return block;
}

void* HeapAllocator::Allocate(AppContext& ctx, size_t count, size_t element_size) {
  return ctx.Malloc(CheckedMul(ctx, count, element_size, RuntimeCode::OutOfMemory));
}

}  // namespace qv
