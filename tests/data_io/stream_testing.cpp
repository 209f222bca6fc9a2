/*
 * Implements the helpers that the stream tests share: repeatable input, a store that hands out its
 * data in small copies, and the checks that drive a filter over it. A check wraps its input with
 * Chop and StreamOf, builds the filter with the given factory and reads until a block is empty.
 * The store counts requests and notes how far it has been read, which tests inspect afterwards.
 */
#include "stream_testing.h"

#include <random>

#include "runtime/app_context.h"

namespace qv::data_io {

std::string RandomBytes(size_t size, int alphabet, uint32_t seed) {
  // The standard fixes this generator's sequence, so a failure repeats on every platform.
  std::minstd_rand random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() % alphabet);
  return bytes;
}

std::string PackBits(std::string_view bits) {
  std::string bytes;
  size_t count = 0;
  for (const char bit : bits) {
    if (bit != '0' && bit != '1') continue;
    if (count % 8 == 0) bytes += '\0';
    // Fills from the highest bit down: "101" becomes 0xA0. The count moves on for real bits alone,
    // so other characters may separate groups.
    bytes.back() |= (bit - '0') << (7 - count++ % 8);
  }
  return bytes;
}

BlockHandle ChoppedStore::GetBlock(int64_t offset) {
  ++requests;
  if (yields) YieldIfAllowed(Context());
  if (fail_once_at == offset) {
    // Cleared before raising, so that asking again for the same offset succeeds.
    fail_once_at.reset();
    ThrowError(Context(), RuntimeCode::OperationFailed);
  }
  if (offset < 0 || offset >= Length()) return MakeEmptyBlock(Context());
  // The block ends at the next multiple of the block size: offset 10 in blocks of 7 gives 4 bytes.
  const std::string_view bytes = data_.substr(offset, block_size - offset % block_size);
  furthest_end = std::max(furthest_end, offset + std::ssize(bytes));
  return New<VariableMemoryBufferDataBlock>(Context(), AsBytes(bytes));
}

std::string StreamTest::ReadAll(const StreamRef& stream) {
  std::string data;
  for (BlockHandle block = stream->NextBlock(); !block->IsEmpty(); block = stream->NextBlock()) {
    data += AsText(block->Bytes());
  }
  EXPECT_TRUE(stream->AtEnd());
  // The end has to be stable: asking again still gives an empty block.
  EXPECT_TRUE(stream->NextBlock()->IsEmpty());
  return data;
}

size_t StreamTest::Drain(const StreamRef& stream) {
  size_t total = 0;
  while (const size_t length = stream->NextBlock()->Length()) total += length;
  return total;
}

void StreamTest::ExpectDecodes(const MakeFilter& make, std::string_view encoded, std::string_view expected) {
  for (const size_t block_size : {1, 7, 4096}) {
    SCOPED_TRACE(testing::Message() << "blocks of " << block_size);
    const StreamRef stream = make(StreamOf(Chop(encoded, block_size)));
    const auto expect_data = [&](const char* when) {
      const std::string data = ReadAll(stream);
      EXPECT_TRUE(data == expected) << when << ": " << data.size() << " bytes for " << expected.size()
                                    << ", starting " << testing::PrintToString(data.substr(0, 32));
    };
    expect_data("at first");
    // This reset starts from the end of the data, the second from just after the first block.
    stream->Reset();
    stream->NextBlock();
    stream->Reset();
    expect_data("after the resets");
  }
}

void StreamTest::ExpectRaises(const MakeFilter& make, std::string_view encoded, RuntimeCode code) {
  EXPECT_TRUE(Raises(code, [&] { Drain(make(StreamOf(Chop(encoded)))); }))
      << testing::PrintToString(encoded.substr(0, 32));
}

void StreamTest::ExpectSurvivesDamage(const MakeFilter& make, const std::string& encoded) {
  std::minstd_rand random(7);
  for (int round = 0; round < 200; ++round) {
    std::string damaged = encoded;
    // Flips one to eight bits, and every fourth round also cuts the copy, perhaps to nothing. The
    // input must not be empty, as its size is a divisor.
    for (int i = 0; i <= round % 8; ++i) damaged[random() % damaged.size()] ^= 1 << random() % 8;
    if (round % 4 == 0) damaged.resize(random() % damaged.size());
    const auto error = Try(ctx, [&] { Drain(make(StreamOf(Chop(damaged, 61)))); });
    EXPECT_TRUE(!error || error->Is(RuntimeCode::Malformed)) << "round " << round;
  }
}

}  // namespace qv::data_io
