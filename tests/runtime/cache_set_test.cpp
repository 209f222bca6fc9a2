/*
 * Tests CacheSet, which builds values on demand and shares them by reference, along with the
 * context's Caches, which count and purge the bytes of its sets. The test clock moves only when a
 * builder moves it, so build costs are exact. The byte totals include 64 bytes for each entry on
 * top of what MemorySize reports.
 */
#include "runtime/cache_set.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

struct Blob : CacheValue {
  Blob(AppContext& ctx, size_t size) : bytes(ctx, size) {}
  size_t MemorySize() const override { return bytes.size(); }

  MemoryBuffer<> bytes;
};

class Caches : public ::testing::Test {
 protected:
  SharedRef<Blob> Build(char key, size_t size, std::chrono::milliseconds cost = 1ms) {
    // The builder runs only if the key is absent. Moving the clock inside it makes `cost` the
    // measured build time; for a key already there the call is merely another use.
    return cache_.FindOrCreate(key, [&] {
      ctx_.Host().now += cost;
      return New<Blob>(ctx_, size);
    });
  }

  /// Evicts one entry at a time and tells whose turn it was.
  std::string EvictionOrder(std::string keys, PurgeOrder order) {
    std::string evicted;
    while (!keys.empty()) {
      // Asking for a single byte evicts one entry, since entries go whole.
      ctx_.Caches().PurgeCacheBytes(1, order);
      const auto gone = std::ranges::find_if(keys, [&](char key) { return !cache_.Find(key); });
      evicted += *gone;
      keys.erase(gone);
    }
    return evicted;
  }

  test::TestContext ctx_;
  CacheSet<char, Blob> cache_{ctx_};
};

TEST_F(Caches, EvictWhatIsCheapestForItsSizeAndAge) {
  Build('a', 10'000, 100ms);  // 100 / 10 / 3
  Build('b', 10'000, 1ms);    //   1 / 10 / 2
  Build('c', 90'000, 90ms);   //  90 / 90 / 1
  Build('d', 10'000, 50ms);   //  50 / 10 / 1
  // The scores are cost by size by age: b has 0.05, c 1, a 3.3 and d 5, and the lowest goes first.
  EXPECT_EQ(EvictionOrder("abcd", PurgeOrder::ByScore), "bcad");
}

TEST_F(Caches, WithoutScoresEvictTheLeastRecentlyUsed) {
  // The second 'a' finds its entry and renews it, which leaves 'b' the least recently used.
  for (char key : {'a', 'b', 'c', 'a'}) Build(key, 100);
  ctx_.Caches().PurgeCacheBytes(1, PurgeOrder::ByUse);
  EXPECT_FALSE(cache_.Find('b'));
  EXPECT_EQ(cache_.size(), 2u);
}

TEST_F(Caches, AHeldValueStaysAndMayOutliveItsSet) {
  const SharedRef<Blob> held = Build('a', 1000);
  Build('b', 1000);
  // Only b goes, 1000 bytes and its 64; a is still referenced here.
  EXPECT_EQ(ctx_.PurgeCaches(), 1064u);

  const auto grow = [&](size_t size) {
    // Has to enclose the change of size, so that the entry's new size reaches the total.
    const CacheEntry::BuildTimer timer(ctx_, *held);
    held->bytes.Resize(size);
  };
  grow(2000);
  EXPECT_EQ(ctx_.Caches().Bytes(), 2064u);
  cache_.Clear();
  // The entry no longer belongs to a set, so its growth must not be counted.
  grow(3000);
  EXPECT_EQ(ctx_.Caches().Bytes(), 0u);
}

TEST_F(Caches, TheBudgetPurgesAtItsSoftLimitAndRefusesAtItsHardOne) {
  for (char key : {'a', 'b', 'c', 'd'}) Build(key, 10'000);
  const size_t used = ctx_.Budget().BytesInUse();
  ctx_.Budget().SetLimits({.soft = used + 1000, .purge_quantum = 15'000, .hard = used + 2000});

  const MemoryBuffer fits(ctx_, 1000);
  EXPECT_EQ(cache_.size(), 4u);
  // One byte past the soft limit. The purge wants 15,000 bytes, which takes two entries of 10,000.
  const MemoryBuffer passes(ctx_, 1);
  EXPECT_EQ(cache_.size(), 2u);
  // Even with the caches empty, the 1001 bytes held and these would make used + 2001, one above
  // the hard limit.
  EXPECT_EQ(Try(ctx_, [&] { MemoryBuffer(ctx_, used + 1000); }), RuntimeCode::OutOfMemory);
  EXPECT_LE(ctx_.Budget().PeakBytes(), used + 2000);
}

TEST_F(Caches, TwoFibersThatBuildOneKeyShareTheFirstValue) {
  SharedRef<Blob> results[2];
  const auto race = [&](size_t size, SharedRef<Blob>& result) {
    result = cache_.FindOrCreate('k', [&] {
      // Yielding before the value exists lets the second fiber miss the key too. Both build, and
      // the total of 164 shows that the blob of 100 bytes stayed.
      ctx_.Scheduler().Yield();
      return New<Blob>(ctx_, size);
    });
  };
  const ThreadHandle first = test::StartFiber(ctx_, [&] { race(100, results[0]); });
  const ThreadHandle second = test::StartFiber(ctx_, [&] { race(200, results[1]); });
  test::PumpUntilIdle(ctx_);
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(ctx_.Caches().Bytes(), 164u);
}

TEST_F(Caches, ANamedEntryOwnsItsKeyAndSurvivesFailedAllocations) {
  test::SweepAllocations(ctx_, [&] {
    char name[] = "Name";
    const auto built =
        ctx_.CMapCache().FindOrCreate(std::string_view(name), [&] { return New<Blob>(ctx_, 10); });
    // Changing the caller's buffer must not change the stored key.
    name[0] = 'S';
    EXPECT_EQ(ctx_.CMapCache().Find(std::string_view("Name")).Get(), built.Get());
  });
}

}  // namespace
}  // namespace qv
