#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace platform {

/// Large blocks from one range of address space that is reserved once, aligned to a huge page and advised for
/// huge pages, so that a block of a few megabytes costs a fault or two rather than a fault every 4 KiB. A
/// freed block is kept for the next request, first fit in address order, and joins its free neighbours;
/// nothing goes back to the system until ReleaseFree. Safe from any thread.
class BlockRegion {
 public:
  /// Every block starts on a multiple of it, which any type can live at.
  static constexpr size_t kGrain = size_t{4} << 10;
  static constexpr size_t kHugePage = size_t{2} << 20;

  /// Reserves `capacity` bytes, rounded up to whole huge pages. If the system refuses, nothing comes from
  /// here.
  explicit BlockRegion(size_t capacity);
  BlockRegion(const BlockRegion&) = delete;
  BlockRegion& operator=(const BlockRegion&) = delete;
  ~BlockRegion();

  /// Null when no free span is large enough.
  void* Allocate(size_t size);
  /// Whether `block` lies in the region. Null does not.
  bool Holds(const void* block) const { return block >= base_ && block < base_ + capacity_; }
  /// `block` came from Allocate.
  void Free(void* block);
  /// Gives the pages of the free spans back to the system.
  void ReleaseFree();

 private:
  struct Span {
    size_t start;
    size_t size;
    bool free;
  };
  /// A few dozen large blocks are alive at a time. When the table is full, a request takes a free span only
  /// whole, or goes elsewhere.
  static constexpr size_t kMaxSpans = 128;

  size_t Find(size_t start) const;
  void Erase(size_t index);

  std::byte* base_ = nullptr;
  size_t capacity_ = 0;
  std::mutex mutex_;
  std::array<Span, kMaxSpans> spans_;  ///< In address order; together they cover the region.
  size_t span_count_ = 0;
};

/// Requests from this size on come from the host's region; smaller ones from malloc, which serves them from a
/// heap that it keeps.
inline constexpr size_t kLargeBlock = size_t{256} << 10;

/// The region of the host's large blocks, for the life of the process.
BlockRegion& LargeBlocks();

namespace host_memory_detail {
void* AllocateLarge(size_t size);
void FreeOnGrain(void* block);
}  // namespace host_memory_detail

/// The host's memory: large blocks from LargeBlocks while it has room, the rest from malloc. Null when there
/// is no memory.
inline void* AllocateMemory(size_t size) {
  return size >= kLargeBlock ? host_memory_detail::AllocateLarge(size) : std::malloc(size);
}

/// `block` came from AllocateMemory, or is null.
inline void FreeMemory(void* block) {
  // Every block of the region starts on a grain, and few of malloc's do, so most are told apart here.
  if (reinterpret_cast<uintptr_t>(block) % BlockRegion::kGrain != 0) return std::free(block);
  host_memory_detail::FreeOnGrain(block);
}

}  // namespace platform
