/*
 * Puts a header before each block that names its heap and size, from which the static `Free`
 * learns which count to lower and which allocator takes the memory back.
 */
#include "runtime/counted_heap.h"

#include <algorithm>
#include <new>

#include "runtime/sanitizer.h"

namespace qv {
namespace {

// The alignment pads the header, so the block behind it is aligned as well.
struct alignas(std::max_align_t) BlockHeader {
  CountedHeap* heap;
  size_t size;
};

}  // namespace

void* CountedHeap::Alloc(size_t size) {
  // Otherwise the sum below could wrap round to a tiny allocation.
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  void* memory = traits_.AllocateMemory(sizeof(BlockHeader) + size);
  if (!memory) return nullptr;
  auto* header = new (memory) BlockHeader{this, size};
  sanitizer::Poison(header, sizeof *header);
  bytes_in_use_ += size;
  peak_bytes_ = std::max(peak_bytes_, bytes_in_use_);
  return header + 1;
}

void CountedHeap::Free(void* block) {
  if (!block) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  sanitizer::Unpoison(header, sizeof *header);
  header->heap->bytes_in_use_ -= header->size;
  header->heap->traits_.FreeMemory(header);
}

}  // namespace qv
