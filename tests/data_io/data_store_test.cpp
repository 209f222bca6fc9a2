/*
 * Checks stores that are built on something else: a window onto part of another store, and a store
 * that gives random access to a stream by caching the blocks it decodes. The tests count the
 * requests that reach the source to tell cached reads from fresh decoding. Between reads they
 * purge caches, let a request fail or change the block size, and the content must stay the same.
 */
#include "data_io/data_store.h"

#include "data_io/data_store_from_stream.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

using Stores = StreamTest;
using DecodedStore = StreamTest;

TEST_F(Stores, ASubRangeShowsNothingOutsideItself) {
  const StoreRef whole = New<RawDataStore>(ctx, AsBytes("0123456789"));
  const StoreRef part = New<SubRangeDataStore>(ctx, whole, 2, 6);
  EXPECT_EQ(part->Length(), 4);
  EXPECT_EQ(TextAt(part, 1), "345");
  for (const StoreRef& store : {whole, part}) {
    for (const int64_t offset : {INT64_MIN, int64_t{-1}, store->Length(), INT64_MAX}) {
      EXPECT_EQ(TextAt(store, offset), "") << offset;
    }
  }
  // An end beyond the whole is cut back to it, and an end before the start leaves an empty range.
  EXPECT_EQ(TextAt(New<SubRangeDataStore>(ctx, whole, 8, 100), 0), "89");
  EXPECT_EQ(New<SubRangeDataStore>(ctx, whole, 6, 2)->Length(), 0);
}

TEST_F(DecodedStore, DecodesOnceUntilItsBlocksArePurged) {
  const auto source = Chop("abcdefghij", 4);
  const StoreRef store = New<DataStoreFromStream>(ctx, StreamOf(source));
  EXPECT_EQ(TextAt(store, 5), "fgh");
  EXPECT_EQ(TextAt(store, 0), "abcd");
  EXPECT_EQ(store->Length(), 10);
  EXPECT_EQ(TextAt(store, 9), "j");
  EXPECT_EQ(TextAt(store, 10), "");
  EXPECT_EQ(TextAt(store, -1), "");
  // Three requests fetch the blocks and a fourth finds the end.
  EXPECT_EQ(source->requests, 4);

  ctx.PurgeCaches();
  EXPECT_EQ(TextAt(store, 4), "efgh");
  // The stream has to start over to reach offset 4, which takes the blocks at 0 and 4 again.
  EXPECT_EQ(source->requests, 6);
}

TEST_F(DecodedStore, StartsOverAfterAnError) {
  const auto source = Chop("abcdefghij", 4);
  source->fail_once_at = 4;
  const StoreRef store = New<DataStoreFromStream>(ctx, StreamOf(source));
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { store->Length(); }));
  EXPECT_EQ(TextAt(store, 8), "ij");
  // Two requests up to the failure, then three more from the start to reach offset 8.
  EXPECT_EQ(source->requests, 5);
}

TEST_F(DecodedStore, CachesOnlyTheUncoveredPartOfABlockThatIsCutDifferently) {
  const auto source = Chop("abcdefghijkl", 2);
  const StoreRef store = New<DataStoreFromStream>(ctx, StreamOf(source));
  EXPECT_EQ(TextAt(store, 8), "ij");
  EXPECT_EQ(TextAt(store, 2), "cd");
  // Of five entries of one size, the two used last stay.
  ctx.PurgeCaches(ctx.Caches().Bytes() / 5 * 2);
  // One block now covers all twelve bytes while "cd" and "ij" are still cached. Only the gaps are
  // added, so the read at 4 stops at 8 and the one at 0 stops at 2.
  source->block_size = 12;
  EXPECT_EQ(TextAt(store, 4), "efgh");
  EXPECT_EQ(TextAt(store, 0), "ab");
  EXPECT_EQ(TextAt(store, 11), "l");
}

TEST_F(DecodedStore, TwoFibersTakeTurnsAtTheSource) {
  const auto source = Chop("abcdefghijkl", 2);
  source->yields = true;
  const StoreRef store = New<DataStoreFromStream>(ctx, StreamOf(source));
  std::string first, second;
  const ThreadHandle one = test::StartFiber(ctx, [&] { first = TextAt(store, 10); });
  const ThreadHandle other = test::StartFiber(ctx, [&] { second = TextAt(store, 6); });
  test::PumpUntilIdle(ctx);
  EXPECT_EQ(first, "kl");
  EXPECT_EQ(second, "gh");
}

}  // namespace
}  // namespace qv::data_io
