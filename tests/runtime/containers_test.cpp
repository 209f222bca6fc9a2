/*
 * Tests the runtime's containers, its shared references and the TransientHeap, whose memory is
 * given back frame by frame. Try turns a raised error into a value to compare, and the context's
 * budget shows whether memory was reused or returned. Fixed examples cover the edges, while Map is
 * also run against std::map through random changes.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "runtime/chunked_stack.h"
#include "runtime/map.h"
#include "runtime/search.h"
#include "runtime/small_vector.h"
#include "runtime/vector.h"
#include "support/test_context.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

struct Counted : RefCounted {
  explicit Counted(int value) : value(value) {}
  int value;
  // Lets one object own another, so that a reference can be assigned from inside the object it is
  // about to release.
  SharedRef<Counted> next;
};

TEST(TransientHeap, AFrameEndsItsObjectsAndKeepsTwoSpareChunks) {
  test::TestContext ctx;
  TransientHeap arena(ctx, 1024, 256);
  auto* const before = static_cast<std::byte*>(arena.Alloc(3));
  const size_t one_chunk = arena.MemorySize();
  const SharedRef<Counted> shared = New<Counted>(ctx, 1);
  {
    const TransientHeap::Frame frame(arena);
    // More than a chunk holds, so it gets memory of its own. The next small block still follows
    // the first three bytes, rounded up to 8.
    arena.Alloc(5000);
    EXPECT_EQ(arena.Alloc(8), before + 8) << "a big block leaves the chunk in use";
    // The heap keeps a copy of the reference and destroys it when the frame ends, which makes
    // `shared` unique again.
    arena.New<SharedRef<Counted>>(shared);
    for (int i = 0; i < 25; ++i) arena.Alloc(200);
    EXPECT_FALSE(shared->IsUnique());
  }
  EXPECT_TRUE(shared->IsUnique());
  // The 25 blocks of 200 bytes filled several chunks; the one in use and two spare ones remain,
  // and the rest are released.
  EXPECT_EQ(arena.MemorySize(), 3 * one_chunk);
  EXPECT_EQ(arena.Alloc(8), before + 8);
}

TEST(Allocation, SizesThatOverflowAreOutOfMemory) {
  test::TestContext ctx;
  TransientHeap arena(ctx);
  // Rounded up to a multiple of 8, this size would wrap around to 0.
  EXPECT_EQ(Try(ctx, [&] { arena.Alloc(SIZE_MAX - 3); }), RuntimeCode::OutOfMemory);
  // The element count times 4 wraps around to 4 bytes, and the one below times 8 to 8 bytes.
  // Unchecked, both would succeed with far too little memory.
  EXPECT_EQ(Try(ctx, [&] { arena.NewArray<int32_t>(SIZE_MAX / 4 + 2); }), RuntimeCode::OutOfMemory);
  EXPECT_EQ(Try(ctx, [&] { MemoryBuffer<int64_t>(ctx, SIZE_MAX / 8 + 2); }), RuntimeCode::OutOfMemory);
}

TEST(SharedRef, MayBeAssignedItselfOrWhatItsObjectOwns) {
  test::TestContext ctx;
  SharedRef<Counted> head = New<Counted>(ctx, 1);
  head->next = New<Counted>(ctx, 2);
  head = *&head;
  // The old head is the sole owner of the new one. Releasing it before taking the new reference
  // would destroy the object being assigned.
  head = head->next;
  EXPECT_EQ(head->value, 2);
  EXPECT_TRUE(head->IsUnique());
}

TEST(ChunkedStack, CursorsCrossChunksAndFollowAWriter) {
  test::TestContext ctx;
  ChunkedStack<int> stack(ctx, 3);
  EXPECT_EQ(Try(ctx, [&] { stack.Back(); }), RuntimeCode::Malformed);
  // Taken while the stack is empty, this cursor must stay valid as chunks of three are added, and
  // step from one to the next.
  auto reader = stack.end();
  for (int i = 0; i < 9; ++i) {
    stack.Push(i);
    EXPECT_EQ(*reader++, i);
    EXPECT_EQ(reader, stack.end());
  }
  EXPECT_EQ(stack.Back(), 8);
  EXPECT_EQ(*(stack.end() - 8), 1);
  EXPECT_EQ(stack.begin() + 9, stack.end());
  for (int i = 0; i < 9; ++i) EXPECT_EQ(stack.At(i), i);
  EXPECT_EQ(Try(ctx, [&] { stack.At(9); }), RuntimeCode::Malformed);

  const size_t bytes = ctx.Budget().BytesInUse();
  // Seven elements are dropped and pushed again, which must not take more bytes than before.
  stack.Truncate(stack.begin() + 2);
  while (stack.size() < 9) stack.Push(0);
  EXPECT_EQ(ctx.Budget().BytesInUse(), bytes) << "popped chunks are used again";
}

TEST(SmallVector, LeavesTheHeapWhenItShrinksBack) {
  test::TestContext ctx;
  SmallVector<int, 4> values(ctx);
  for (int i = 1; i <= 4; ++i) values.PushBack(i);
  EXPECT_EQ(ctx.Budget().BytesInUse(), 0u);
  // The fifth element forces the move to the heap, and its value is zero. Going back to three
  // returns to the inline storage and frees the block.
  values.Resize(5);
  EXPECT_THAT(SmallVector(values), ElementsAre(1, 2, 3, 4, 0));
  values.Resize(3);
  EXPECT_THAT(values, ElementsAre(1, 2, 3));
  EXPECT_EQ(ctx.Budget().BytesInUse(), 0u);
}

TEST(Containers, OfHoldersLoseNothingWhenAnyAllocationFails) {
  test::TestContext ctx;
  test::SweepAllocations(ctx, [&] {
    Vector<ByteString> names(ctx);
    ChunkedStack<ByteString> stack(ctx, 2);
    Map<ByteString, SharedRef<Counted>> map(ctx);
    names.EmplaceBack(ctx, "a");
    // The argument lies inside the vector that grows, so PushBack must copy it before the old
    // storage goes. The reference it returns is then pushed on the stack.
    for (int i = 0; i < 12; ++i) stack.Push(names.PushBack(names.Front()));
    map.InsertOrReplace(names.Insert(1, ByteString(ctx, "b")), New<Counted>(ctx, 7));
    // Removes all 13 copies of "a", the first and the twelve from the loop, and leaves "b".
    names.EraseIf([](const ByteString& name) { return name == "a"; });
    EXPECT_EQ(Vector(names).size(), 1u);
    EXPECT_EQ((*map.Find(std::string_view("b")))->value, 7);
  });
}

TEST(Map, AgreesWithTheStandardMapThroughRandomChanges) {
  test::TestContext ctx;
  Map<int, int> map(ctx);
  std::map<int, int> model;
  std::mt19937 random(1);
  for (int step = 0; step < 5000; ++step) {
    const int key = static_cast<int>(random() % 300);
    // Map's names differ from the standard ones: LowerBound finds the last key not above the given
    // one, UpperBound the first not below it. With the keys 10 and 30, asking for 20 gives 10 and
    // 30. The model needs the opposite standard calls for that.
    const auto floor = model.upper_bound(key);
    const auto ceiling = model.lower_bound(key);
    ASSERT_EQ(map.LowerBound(key) ? map.LowerBound(key)->key : -1,
              floor == model.begin() ? -1 : std::prev(floor)->first);
    ASSERT_EQ(map.UpperBound(key) ? map.UpperBound(key)->key : -1,
              ceiling == model.end() ? -1 : ceiling->first);
    if (random() % 2) {
      // InsertOrReplace returns the stored value, so the model also checks what it hands back.
      model[key] = map.InsertOrReplace(key, step);
    } else {
      model.erase(key);
      map.Erase(key);
    }
  }
  EXPECT_EQ(map.size(), model.size());
  EXPECT_TRUE(std::ranges::equal(
      map, model, [](const auto& a, const auto& b) { return a.key == b.first && a.value == b.second; }));
}

TEST(Map, StaysShallowWhenKeysComeInOrder) {
  // Find accepts anything that can be compared with a key, so this probe can count the comparisons
  // of one lookup.
  struct CountingProbe {
    std::strong_ordering operator<=>(int other) const { return ++comparisons, key <=> other; }
    int key;
    int& comparisons;
  };
  test::TestContext ctx;
  Map<int, int> map(ctx);
  for (int key = 0; key < 1000; ++key) map.InsertOrReplace(key, key);
  for (int key = 0; key < 1000; ++key) {
    int comparisons = 0;
    ASSERT_TRUE(map.Find(CountingProbe{key, comparisons}));
    // A balanced tree of 1000 keys needs about 10 levels, and twice that is allowed. One that
    // never rebalanced would grow into a chain.
    ASSERT_LE(comparisons, 20);
  }
}

TEST(BinarySearch, FindsByAProjectedKey) {
  std::pair<int, char> table[] = {{5, 'e'}, {1, 'a'}, {3, 'c'}};
  constexpr auto kKey = &std::pair<int, char>::first;
  // BinarySearch relies on the order by the same projection; the absent keys lie before, between
  // and after the entries.
  QuickSort(table, kKey);
  EXPECT_EQ(BinarySearch(table, 5, kKey)->second, 'e');
  for (int absent : {0, 2, 6}) EXPECT_FALSE(BinarySearch(table, absent, kKey));
}

}  // namespace
}  // namespace qv
