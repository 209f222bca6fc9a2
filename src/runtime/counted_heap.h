#pragma once

#include <cstddef>

#include "runtime/app_traits.h"

namespace qv {

/// The host's heap with a count of the bytes in use. Each block remembers its size and its heap, so that the
/// count is the same with any allocator and freeing needs no context.
class CountedHeap {
 public:
  explicit CountedHeap(const AppTraits& traits) : traits_(traits) {}
  CountedHeap(const CountedHeap&) = delete;

  /// Memory aligned for any type, or null.
  void* Alloc(size_t size);
  /// Null is ignored.
  static void Free(void* block);

  size_t BytesInUse() const { return bytes_in_use_; }
  size_t PeakBytes() const { return peak_bytes_; }

 private:
  const AppTraits& traits_;
  size_t bytes_in_use_ = 0;
  size_t peak_bytes_ = 0;
};

}  // namespace qv
