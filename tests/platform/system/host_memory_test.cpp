/*
 * Tests a region that hands out blocks from one span of addresses, and the allocation functions
 * built on it. AllocateMemory takes blocks of kLargeBlock bytes or more from the shared
 * LargeBlocks region and the others from malloc, which also steps in when the region is full. The
 * BlockRegion tests make a region of their own, so they can predict addresses. The HostMemory
 * tests share one region and give back what they take, which leaves it empty for the next.
 */
#include "platform/system/host_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#ifdef VELMORA_SANITIZE
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

constexpr size_t kKiB = 1024;

// The alignment that malloc guarantees; blocks from the region have to match it, as callers cannot
// tell the two apart.
bool IsAligned(const void* block) {
  return reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(BlockRegion, ReusesFreedBlocksFirstAndJoinsFreeNeighbours) {
  BlockRegion region(BlockRegion::kHugePage);
  std::byte* blocks[4];
  for (std::byte*& block : blocks) {
    block = static_cast<std::byte*>(region.Allocate(300 * kKiB));
    ASSERT_TRUE(region.Holds(block));
  }
  // Rising addresses make the four blocks neighbours in order, which the joins below rely on.
  for (int i = 1; i < 4; ++i) EXPECT_GT(blocks[i], blocks[i - 1]);
  auto [a, b, c, d] = blocks;

  region.Free(b);
  void* smaller = region.Allocate(200 * kKiB);
  EXPECT_EQ(smaller, b) << "the first free span that fits, though there is room behind the last block";
  region.Free(smaller);

  region.Free(c);
  // Neither b nor c holds 550 KiB alone, but their 600 KiB together do. Without the join the block
  // would land behind d.
  void* joined = region.Allocate(550 * kKiB);
  EXPECT_EQ(joined, b) << "a freed block joins the free one before it";
  region.Free(joined);

  region.Free(a);
  // The span of b and c is free again, and a in front of it brings it to 900 KiB, enough for 850.
  joined = region.Allocate(850 * kKiB);
  EXPECT_EQ(joined, a) << "a freed block joins the free one after it";
  region.Free(joined);

  region.Free(d);
  // A request this close to the region's size succeeds only if no split is left over.
  EXPECT_EQ(region.Allocate(BlockRegion::kHugePage - BlockRegion::kGrain), a)
      << "all of it is one span again";
}

TEST(BlockRegion, RefusesWhatNoFreeSpanHolds) {
  BlockRegion region(BlockRegion::kHugePage);
  EXPECT_EQ(region.Allocate(BlockRegion::kHugePage + 1), nullptr);
  // Rounding this size up to a whole grain would wrap around to a tiny one.
  EXPECT_EQ(region.Allocate(SIZE_MAX), nullptr);
  void* most = region.Allocate(1536 * kKiB);
  ASSERT_NE(most, nullptr);
  // The refusal must leave the remaining span as it was, since the next, smaller request still has
  // to fit there.
  EXPECT_EQ(region.Allocate(kLargeBlock * 2 + 1), nullptr);
  void* rest = region.Allocate(kLargeBlock);
  EXPECT_TRUE(region.Holds(rest));
  region.Free(most);
  region.Free(rest);
}

TEST(BlockRegion, HandsOutManySmallBlocksAndTakesThemAllBack) {
  // More blocks than the region keeps spans for: the last one takes the rest of the region whole.
  BlockRegion region(BlockRegion::kHugePage);
  std::vector<void*> blocks;
  // The loop ends when the region returns null, so a full region is an ordinary answer and not an
  // error.
  while (void* block = region.Allocate(1)) {
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % BlockRegion::kGrain, 0u);
    std::memset(block, 0xA5, 1);
    blocks.push_back(block);
  }
  EXPECT_GT(blocks.size(), 100u);
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
  void* first = blocks.front();
  // Every other one first, so that each of the rest joins neighbours on both sides.
  for (size_t i = 0; i < blocks.size(); i += 2) region.Free(blocks[i]);
  for (size_t i = 1; i < blocks.size(); i += 2) region.Free(blocks[i]);
  EXPECT_EQ(region.Allocate(BlockRegion::kHugePage - BlockRegion::kGrain), first);
}

TEST(BlockRegion, KeepsFreedPagesUntilAskedToGiveThemBack) {
  BlockRegion region(BlockRegion::kHugePage);
  auto* block = static_cast<uint8_t*>(region.Allocate(kLargeBlock));
  std::memset(block, 0xA5, kLargeBlock);
  region.Free(block);
  ASSERT_EQ(region.Allocate(kLargeBlock), block);
  // The old bytes are still there: neither Free nor Allocate clears a block, so callers must not
  // expect zeros.
  EXPECT_EQ(block[kLargeBlock - 1], 0xA5);
  region.Free(block);
  region.ReleaseFree();
  ASSERT_EQ(region.Allocate(kLargeBlock), block);
  EXPECT_EQ(block[kLargeBlock - 1], 0) << "the system's fresh pages";
  region.Free(block);
}

#ifdef VELMORA_SANITIZE
TEST(BlockRegion, PoisonsFreedBlocksAndTheBytesBehindEachBlock) {
  BlockRegion region(BlockRegion::kHugePage);
  // Three odd bytes show that the poison begins right behind the requested size and not at the
  // next grain.
  auto* block = static_cast<std::byte*>(region.Allocate(kLargeBlock + 3));
  EXPECT_FALSE(__asan_region_is_poisoned(block, kLargeBlock + 3));
  EXPECT_TRUE(__asan_address_is_poisoned(block + kLargeBlock + 3));
  region.Free(block);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
  EXPECT_TRUE(__asan_address_is_poisoned(block + kLargeBlock));
}
#endif

TEST(HostMemory, TakesLargeBlocksFromTheRegionAndTheRestFromMalloc) {
  // Sizes on both sides of the threshold; a block of exactly kLargeBlock bytes already belongs to
  // the region.
  for (const size_t size : {size_t{1}, kLargeBlock - 1, kLargeBlock, kLargeBlock + 1, 3 * kLargeBlock + 5}) {
    auto* block = static_cast<std::byte*>(AllocateMemory(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(LargeBlocks().Holds(block), size >= kLargeBlock) << size;
    EXPECT_TRUE(IsAligned(block)) << size;
    std::memset(block, 0xA5, size);
    FreeMemory(block);
  }
  // Null is accepted and does nothing, as with free.
  FreeMemory(nullptr);
}

TEST(HostMemory, FallsBackToMallocWhenTheRegionIsFull) {
  // Address space only: none of it is touched.
  constexpr size_t kHuge = size_t{64} << 20;
  std::vector<void*> blocks;
  // At most 64 blocks of 64 MiB, 4 GiB in all, so a region that never fills fails the check below
  // instead of looping on.
  while (blocks.size() < 64) {
    blocks.push_back(AllocateMemory(kHuge));
    ASSERT_NE(blocks.back(), nullptr);
    if (!LargeBlocks().Holds(blocks.back())) break;
  }
  EXPECT_FALSE(LargeBlocks().Holds(blocks.back()));
  EXPECT_TRUE(IsAligned(blocks.back()));
  // FreeMemory is given only the pointer, here for blocks from the region and one from malloc, and
  // must return each to where it came from.
  for (void* block : blocks) FreeMemory(block);
  void* again = AllocateMemory(kHuge);
  EXPECT_TRUE(LargeBlocks().Holds(again));
  FreeMemory(again);
}

TEST(HostMemory, KeepsBlocksApartAcrossThreads) {
  auto work = [](uint8_t mark) {
    for (int i = 0; i < 200; ++i) {
      // Seven sizes, up to 60,000 bytes above the threshold, make the threads split and join spans
      // of different lengths.
      const size_t size = kLargeBlock + static_cast<size_t>(i % 7) * 10000;
      auto* block = static_cast<uint8_t*>(AllocateMemory(size));
      std::memset(block, mark, size);
      // Lets the other threads run while the block is held, so that a shared block would show a
      // foreign mark.
      std::this_thread::yield();
      if (block[0] != mark || block[size - 1] != mark) ADD_FAILURE() << "a block was handed out twice";
      FreeMemory(block);
    }
  };
  std::vector<std::thread> threads;
  for (uint8_t mark = 1; mark <= 4; ++mark) threads.emplace_back(work, mark);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace platform
