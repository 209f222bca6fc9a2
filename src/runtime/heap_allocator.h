#pragma once

#include <cstddef>

#include "runtime/counted_heap.h"

namespace qv {

class AppContext;

/// How holders and containers reach the budget without knowing the whole context.
struct HeapAllocator {
  /// Uninitialised room for `count` elements. Raises `OutOfMemory`, also when the product overflows.
  static void* Allocate(AppContext& ctx, size_t count, size_t element_size);

  template <class T>
  static T* Allocate(AppContext& ctx, size_t count = 1) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return static_cast<T*>(Allocate(ctx, count, sizeof(T)));
  }

  static void Free(void* block) { CountedHeap::Free(block); }
};

}  // namespace qv
