/*
 * Drives the buffered reader over data cut into blocks of chosen sizes, both through a store and
 * through a block stream. A random walk compares its operations with the same ones on a plain
 * string, so reads fall inside, on and across block ends. The other tests fix what the walk cannot
 * show: which views share memory, how numbers and bits are put together, what extreme positions
 * do, where a search leaves the position, and how reading goes on after an error.
 */
#include "data_io/buffered_stream.h"

#include <random>

#include "data_io/bit_cursor.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

// Only the entry for byte 0 is set, so the class operations can be checked against a plain search
// for '\0'.
constexpr uint8_t kZeroClass = 1;
constexpr CharClassTable kClasses = {kZeroClass};

class BufferedStreamTest : public StreamTest {
 protected:
  /// Holds a random series of operations against the same done to a plain string.
  static void ExpectActsLike(BufferedStream& stream, std::string_view data) {
    // The fixed seed repeats the same series in each run, so a reported step number can be reached
    // again.
    std::minstd_rand random(5);
    size_t position = 0;
    for (int step = 0; step < 4000; ++step) {
      // Advance may carry the position past the end, where substr would throw. The clamp makes the
      // rest empty there instead.
      const std::string_view rest = data.substr(std::min(position, data.size()));
      const size_t count = random() % (step % 16 == 0 ? 200 : 12);
      switch (random() % 8) {
        case 0: {
          const std::string_view bytes = AsText(stream.Read(count));
          // Read may hand out more than was asked for, but less only when the data ends.
          ASSERT_GE(bytes.size(), std::min(count, rest.size()));
          ASSERT_TRUE(rest.starts_with(bytes));
          break;
        }
        case 1:
          // The search starts count bytes in, so a zero among the first count bytes does not end
          // the result. With no zero after them, find gives npos and the whole rest is expected.
          ASSERT_EQ(AsText(stream.ReadUntilClass(count, kClasses, kZeroClass)),
                    rest.substr(0, rest.find('\0', count)));
          break;
        case 2: ASSERT_EQ(stream.Peek(), rest.empty() ? BufferedStream::kEnd : rest[0]); break;
        case 3:
          stream.Advance(count);
          position += count;
          break;
        case 4:
          stream.SkipUntilClass(kClasses, kZeroClass);
          // When there is no zero, npos is cut down to the length of the rest: the skip stops at
          // the end of the data.
          position += std::min(rest.find('\0'), rest.size());
          break;
        case 5:
          stream.SkipWhileClass(kClasses, kZeroClass);
          position += std::min(rest.find_first_not_of('\0'), rest.size());
          break;
        case 6:
          // Every eighth step may jump anywhere; the others go back by at most count and stop at
          // 0.
          position = step % 8 == 0 ? random() % data.size() : position - std::min(position, count);
          stream.Seek(position);
          break;
        case 7:
          // A reset must keep the position, which is still compared below.
          if (count == 0) stream.Reset();
          if (count > rest.size()) break;
          ASSERT_EQ(AsText(stream.Take(count)), rest.substr(0, count));
          position += count;
          break;
      }
      ASSERT_EQ(stream.Position(), static_cast<int64_t>(position)) << "step " << step;
    }
  }
};

TEST_F(BufferedStreamTest, ActsLikeAStringWhereverTheBlocksEnd) {
  const std::string data = RandomBytes(400, 12);
  for (const size_t block_size : {1, 7, 64, 4096}) {
    SCOPED_TRACE(block_size);
    BufferedDataStore over_store(ctx, Chop(data, block_size));
    ExpectActsLike(over_store, data);
    BufferedDataBlockStream over_stream(ctx, StreamOf(Chop(data, block_size)));
    ExpectActsLike(over_stream, data);
  }
}

TEST_F(BufferedStreamTest, CopiesOnlyWhatCrossesTheEndOfABlock) {
  // The explicit length keeps what follows the embedded zero. The blocks are "abcd", "efgh" and
  // "\0jk".
  const auto store = Chop(std::string_view("abcdefgh\0jk", 11), 4);
  BufferedDataStore stream(ctx, store, 3);
  EXPECT_EQ(AsText(stream.Take(2)), "de");
  const ByteSpan block = stream.Read(1);
  EXPECT_EQ(AsText(block), "fgh");
  // The zero is the first byte of the next block, so the result is again all of "fgh" and needs no
  // copy.
  EXPECT_EQ(stream.ReadUntilClass(0, kClasses, kZeroClass).data(), block.data());
  stream.Seek(4);
  EXPECT_EQ(stream.Read(1).data(), block.data() - 1);
  stream.Seek(9);
  const uint8_t* tail = stream.Read(1).data();
  EXPECT_EQ(stream.Read(100).data(), tail);
  EXPECT_EQ(store->requests, 4);
}

TEST_F(BufferedStreamTest, ReadsNumbersAndBits) {
  BufferedDataStore stream(ctx, Chop("\xFF\xFE\xFF\xFE\x01\x02\x03\x04\x05\xAB\xCD\xE0\x80\x07", 3));
  EXPECT_EQ(stream.ReadU16BE(), 0xFFFE);
  EXPECT_EQ(stream.ReadS16BE(), -2);
  // Five bytes are more than 32 bits hold: of 01 02 03 04 05 the leading 01 falls out at the top.
  EXPECT_EQ(stream.ReadUIntBE(5), 0x02030405u);
  BitCursor bits(stream);
  EXPECT_EQ(bits.ReadBits(12), 0xABCu);
  EXPECT_EQ(bits.ReadBits(4), 0xDu);
  EXPECT_EQ(stream.Position(), 11);
  EXPECT_EQ(bits.ReadBits(3), 7u);
  // Three bits of E0 are used. Aligning drops the other five, so the next read starts at 80.
  bits.AlignToByte();
  int32_t values[2];
  stream.ReadBytesToInts(values);
  EXPECT_EQ(values[0], 0x80);
  EXPECT_EQ(values[1], 7);
  // Zero bits need no byte and succeed even at the end, while a single bit raises.
  EXPECT_EQ(bits.ReadBits(0), 0u);
  EXPECT_TRUE(Raises(RuntimeCode::Malformed, [&] { bits.ReadBits(1); }));
}

TEST_F(BufferedStreamTest, WildPositionsAndSizesFindNoData) {
  BufferedDataStore stream(ctx, Chop("abcdefgh", 3));
  EXPECT_TRUE(Raises(RuntimeCode::Malformed, [&] { stream.ReadExact(SIZE_MAX); }));
  EXPECT_EQ(stream.ReadByte(), 'a');
  for (const int64_t position : {INT64_MIN, int64_t{-1}, INT64_MAX}) {
    stream.Seek(position);
    EXPECT_TRUE(stream.AtEnd());
  }
  // The position is INT64_MAX here, so a plain addition would overflow.
  stream.Advance(SIZE_MAX);
  EXPECT_TRUE(stream.AtEnd());
}

TEST_F(BufferedStreamTest, MatchesOnlyWithinTheWindow) {
  BufferedDataStore stream(ctx, Chop("..%P%PDF-", 3));
  // The string spans 4 to 8, one byte beyond a window of 7. The search gives up at 4, the first
  // start from which the string no longer fits.
  EXPECT_FALSE(stream.MatchString("%PDF", 7));
  EXPECT_EQ(stream.Position(), 4);
  stream.Seek(0);
  EXPECT_TRUE(stream.MatchString("%PDF", 8));
  EXPECT_EQ(stream.Position(), 8);
}

TEST_F(BufferedStreamTest, FindsTheLastOccurrenceBeforeThePosition) {
  const std::string data = "EOF" + std::string(40, '.') + "EOF.EOF" + std::string(70, '.');
  BufferedDataStore stream(ctx, Chop(data, 7));
  for (size_t position = 0; position <= data.size(); ++position) {
    const size_t expected = data.substr(0, position).rfind("EOF");
    stream.Seek(position);
    // The 16 does not limit the distance: from position 120 the match that ends at 50 is still
    // found.
    ASSERT_EQ(stream.FindBackward("EOF", 16), expected != std::string::npos) << position;
    if (expected != std::string::npos) {
      EXPECT_EQ(stream.Position(), static_cast<int64_t>(expected + 3));
    }
  }
}

TEST_F(BufferedStreamTest, CarriesOnAtItsPositionAfterASourceError) {
  const auto store = Chop("abcdefghijkl", 4);
  // The read of 7 bytes from position 3 needs the block at 8, which fails once. What was fetched
  // before it must survive, since the next Take begins at 'd' again.
  store->fail_once_at = 8;
  BufferedDataBlockStream stream(ctx, StreamOf(store));
  stream.Advance(3);
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { stream.Read(7); }));
  EXPECT_EQ(AsText(stream.Take(7)), "defghij");
}

}  // namespace
}  // namespace qv::data_io
