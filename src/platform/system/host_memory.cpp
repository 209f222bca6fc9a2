#include "platform/system/host_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef VELMORA_SANITIZE
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

/// Address space only: what is never touched costs nothing. Past it, blocks come from malloc.
constexpr size_t kRegionCapacity = size_t{256} << 20;

#ifdef VELMORA_SANITIZE
/// Freed blocks and the bytes behind each block are poisoned, so that a use after free or a write past the
/// end is still caught, and a block never ends where the next begins.
constexpr size_t kGuard = BlockRegion::kGrain;
void Poison(const void* memory, size_t size) { __asan_poison_memory_region(memory, size); }
void Unpoison(const void* memory, size_t size) { __asan_unpoison_memory_region(memory, size); }
#else
constexpr size_t kGuard = 0;
void Poison(const void*, size_t) {}
void Unpoison(const void*, size_t) {}
#endif

constexpr size_t RoundUp(size_t size, size_t step) { return (size + step - 1) / step * step; }

}  // namespace

BlockRegion::BlockRegion(size_t capacity) {
  if (capacity > SIZE_MAX / 2) return;
  capacity = RoundUp(std::max(capacity, kHugePage), kHugePage);
  // Mapped one huge page longer than asked, so that an aligned range of the full size lies inside.
  void* mapped = mmap(nullptr, capacity + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return;
  const auto at = reinterpret_cast<uintptr_t>(mapped);
  const size_t head = RoundUp(at, kHugePage) - at;
  std::byte* aligned = static_cast<std::byte*>(mapped) + head;
  if (head > 0) munmap(mapped, head);
  if (head < kHugePage) munmap(aligned + capacity, kHugePage - head);
  // Where the kernel gives no huge pages, the region works with small ones.
  madvise(aligned, capacity, MADV_HUGEPAGE);
#ifdef VELMORA_SANITIZE
  // Blocks from here hold the only pointers to some of malloc's blocks.
  __lsan_register_root_region(aligned, capacity);
#endif
  base_ = aligned;
  capacity_ = capacity;
  spans_[0] = {0, capacity, true};
  span_count_ = 1;
}

BlockRegion::~BlockRegion() {
  if (!base_) return;
#ifdef VELMORA_SANITIZE
  __lsan_unregister_root_region(base_, capacity_);
  Unpoison(base_, capacity_);
#endif
  munmap(base_, capacity_);
}

void* BlockRegion::Allocate(size_t size) {
  if (size > capacity_) return nullptr;
  const size_t needed = RoundUp(std::max<size_t>(size, 1) + kGuard, kGrain);
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < span_count_; ++i) {
    Span& span = spans_[i];
    if (!span.free || span.size < needed) continue;
    if (span.size > needed && span_count_ < kMaxSpans) {
      std::copy_backward(spans_.data() + i + 1, spans_.data() + span_count_, spans_.data() + span_count_ + 1);
      ++span_count_;
      spans_[i + 1] = {span.start + needed, span.size - needed, true};
      span.size = needed;
    }
    span.free = false;
    std::byte* block = base_ + span.start;
    Unpoison(block, size);
    Poison(block + size, span.size - size);
    return block;
  }
  return nullptr;
}

void BlockRegion::Free(void* block) {
  const auto start = static_cast<size_t>(static_cast<std::byte*>(block) - base_);
  std::lock_guard lock(mutex_);
  size_t i = Find(start);
  // Anything else is a block that was never handed out, or is freed twice, as free() would abort on.
  if (i == span_count_ || spans_[i].free) std::abort();
  spans_[i].free = true;
  Poison(block, spans_[i].size);
  if (i + 1 < span_count_ && spans_[i + 1].free) {
    spans_[i].size += spans_[i + 1].size;
    Erase(i + 1);
  }
  if (i > 0 && spans_[i - 1].free) {
    spans_[i - 1].size += spans_[i].size;
    Erase(i);
  }
}

void BlockRegion::ReleaseFree() {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < span_count_; ++i) {
    if (spans_[i].free) madvise(base_ + spans_[i].start, spans_[i].size, MADV_DONTNEED);
  }
}

size_t BlockRegion::Find(size_t start) const {
  const Span* end = spans_.data() + span_count_;
  const Span* found = std::lower_bound(spans_.data(), end, start,
                                       [](const Span& span, size_t at) { return span.start < at; });
  return found != end && found->start == start ? static_cast<size_t>(found - spans_.data()) : span_count_;
}

void BlockRegion::Erase(size_t index) {
  std::copy(spans_.data() + index + 1, spans_.data() + span_count_, spans_.data() + index);
  --span_count_;
}

BlockRegion& LargeBlocks() {
  // Never destroyed: the destructors of other statics may still free blocks, and nothing here may throw.
  alignas(BlockRegion) static std::byte storage[sizeof(BlockRegion)];
  static BlockRegion* const region = new (storage) BlockRegion(kRegionCapacity);
  return *region;
}

namespace host_memory_detail {

void* AllocateLarge(size_t size) {
  if (void* block = LargeBlocks().Allocate(size)) return block;
  return std::malloc(size);
}

void FreeOnGrain(void* block) {
  if (LargeBlocks().Holds(block)) return LargeBlocks().Free(block);
  std::free(block);
}

}  // namespace host_memory_detail

}  // namespace platform
