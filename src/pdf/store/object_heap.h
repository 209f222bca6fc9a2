// The memory of one parsed object and its parts; `qv`, with the runtime's heaps, lives in src/runtime.
#pragma once

#include <optional>

#include "pdf/store/value.h"
#include "runtime/cache_list.h"
#include "runtime/transient_heap.h"

namespace qv::pdf::security {
class Decrypter;
}

namespace qv::pdf::store {
class DocumentStore;
}

namespace qv {

/// One parsed object with everything that it is made of. It goes, all at once, with its last reference.
struct ObjectHeap final : CacheValue {
  static constexpr size_t kChunkSize = 1024;
  static constexpr size_t kBigBlockThreshold = 256;

  /// Holds the null value until a parser stores another.
  ObjectHeap(AppContext& ctx, pdf::store::DocumentStore& owner)
      : heap(ctx, kChunkSize, kBigBlockThreshold), store(owner) {}

  size_t MemorySize() const override { return sizeof(*this) + heap.MemorySize(); }

  TransientHeap heap;
  pdf::store::DocumentStore& store;
  pdf::store::Value value;
  int32_t generation = 0;
  /// Lives in `heap`; null when the object is not encrypted.
  const pdf::security::Decrypter* decrypter = nullptr;
  /// Why the object could not be read, for a block that stands for that in the cache.
  std::optional<ErrorRecord> failure;
  /// For a failure for want of stack: the stack that its reader had (`StackRoom`). A reader with more reads
  /// the object again.
  ptrdiff_t stack_room = 0;
};

using ObjectHeapRef = SharedRef<ObjectHeap>;

}  // namespace qv
