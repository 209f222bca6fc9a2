#include "runtime/fiber_stack_pool.h"

#include <sys/mman.h>

#include "runtime/errors.h"
#include "runtime/sanitizer.h"

namespace qv {
namespace {

/// A whole number of pages on any machine.
constexpr size_t kGuardSize = size_t{64} << 10;
constexpr size_t kSlotSize = kGuardSize + FiberStackPool::kStackSize;
constexpr size_t kRegionSize = FiberStackPool::kStackCount * kSlotSize;
/// What most fibers use, which stays in memory for the next one.
constexpr size_t kKeptResident = size_t{64} << 10;

}  // namespace

FiberStackPool::FiberStackPool() {
  void* region = mmap(nullptr, kRegionSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (region != MAP_FAILED) region_ = static_cast<std::byte*>(region);
}

FiberStackPool::~FiberStackPool() {
  if (region_) munmap(region_, kRegionSize);
}

std::span<std::byte> FiberStackPool::Alloc(AppContext& ctx) {
  if (!region_) ThrowError(ctx, RuntimeCode::LimitExceeded);
  for (size_t slot = 0; slot < kStackCount; ++slot) {
    if (in_use_[slot]) continue;
    std::byte* stack = region_ + slot * kSlotSize + kGuardSize;
    if (mprotect(stack, kStackSize, PROT_READ | PROT_WRITE) != 0) break;
    in_use_[slot] = true;
    return {stack, kStackSize};
  }
  ThrowError(ctx, RuntimeCode::OutOfMemory);
}

void FiberStackPool::Free(std::span<std::byte> stack) {
  // A fiber never returns from its first frames, so their red zones would outlive it.
  sanitizer::Unpoison(stack.data(), stack.size());
  // Deep recursion leaves its pages behind; the stack grows down, from the end of the span.
  madvise(stack.data(), stack.size() - kKeptResident, MADV_DONTNEED);
  in_use_[static_cast<size_t>(stack.data() - region_) / kSlotSize] = false;
}

}  // namespace qv
