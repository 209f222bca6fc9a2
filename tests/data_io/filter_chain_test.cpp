/*
 * Runs several filters on top of each other and watches memory and scheduling rather than single
 * decoders. One test lets allocations fail throughout a chain of five filters that ends in a
 * buffered reader. The other two run decoders in a fiber on highly compressible data and check
 * that they let other work run in between.
 */
#include <tiff.h>

#include "data_io/buffered_stream.h"
#include "data_io/data_store_from_stream.h"
#include "data_io/filters/ascii_hex_stream.h"
#include "data_io/filters/ccitt_stream.h"
#include "data_io/filters/jpg_stream.h"
#include "data_io/filters/lzw_stream.h"
#include "data_io/filters/predictor_stream.h"
#include "data_io/filters/rc4_stream.h"
#include "data_io/filters/zlib_stream.h"
#include "encoders.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

using FilterChain = StreamTest;

TEST_F(FilterChain, LeavesNothingBehindWhereverMemoryRunsOut) {
  // One filter inside the other, so that a raise passes through zlib's and libjpeg's callers alike.
  const std::string pixels = RandomBytes(64 * 64 * 3);
  const std::string jpeg = EncodeJpeg({64, 64, 3, true}, pixels);
  // The whole JPEG file is treated as a single row of bytes, so the TIFF width and the predictor's
  // columns are its length.
  const auto width = static_cast<uint32_t>(jpeg.size());
  std::string encoded = Deflate(EncodeTiffStrip({COMPRESSION_LZW, width, 8, 1, 2}, jpeg));
  RC4(AsBytes("key")).Crypt(AsBytes(encoded), reinterpret_cast<uint8_t*>(encoded.data()));
  // JPEG loses detail, so the reference is libjpeg's own decoding and not the original pixels.
  const std::string expected = DecodeJpeg(jpeg);

  const size_t failures = test::SweepAllocations(ctx, [&] {
    // The filters come off in the reverse of the order in which they were put on. The chain is
    // built anew for each attempt, so constructors are swept too.
    StreamRef stream = RC4DataBlockStream::WrapInRC4(StreamOf(Chop(encoded, 1000)), AsBytes("key"));
    stream = New<ZlibDataBlockStream>(ctx, stream);
    stream = New<LzwDataBlockStream>(ctx, stream, true);
    stream = New<PredictorDataBlockStream>(ctx, stream, PredictorParams{2, static_cast<int32_t>(width)});
    stream = New<JPGDataBlockStream>(ctx, stream);
    BufferedDataStore reader(ctx, New<DataStoreFromStream>(ctx, stream));
    const ByteSpan decoded = reader.Take(expected.size());
    EXPECT_TRUE(AsText(decoded) == expected);
  });
  EXPECT_GT(failures, 200u);

  // The same bytes serve as a bitmap: 1024 columns take 128 bytes a row, and 12288 bytes make 96
  // rows.
  const std::string fax = EncodeTiffStrip({COMPRESSION_CCITTFAX4, 1024, 1}, pixels);
  test::SweepAllocations(ctx, [&] {
    const size_t length =
        Drain(New<CCITTDataBlockStream>(ctx, StreamOf(Chop(fax)), CCITTParams{.k = -1, .columns = 1024}));
    EXPECT_EQ(length, pixels.size());
  });
}

TEST_F(FilterChain, YieldsAndStaysSmallWhileItProducesNothing) {
  // The hex decoder skips spaces, so a single NextBlock has to work through all 4 MiB before it
  // finds the end.
  const std::string blanks = Deflate(std::string(4 << 20, ' '));
  bool finished = false;
  const ThreadHandle fiber = test::StartFiber(ctx, [&] {
    New<AsciiHexDataBlockStream>(ctx, New<ZlibDataBlockStream>(ctx, StreamOf(Chop(blanks))))->NextBlock();
    finished = true;
  });
  ctx.Scheduler().Yield();
  ctx.Scheduler().Yield();
  // The fiber must have given up its turn inside that one call, or it would be finished by now.
  EXPECT_FALSE(finished);
  test::PumpUntilIdle(ctx);
  EXPECT_TRUE(finished);
  EXPECT_LT(ctx.Budget().PeakBytes(), 100'000u);
}

TEST_F(FilterChain, YieldsWhileOneBlockOfInputExpands) {
  // The spaces shrink about a thousandfold to a few kilobytes, so nearly all the work lies in the
  // output, and the decoder has to yield between pieces of it.
  const std::string blanks = Deflate(std::string(3 << 20, ' '));
  const ThreadHandle fiber =
      test::StartFiber(ctx, [&] { Drain(New<ZlibDataBlockStream>(ctx, StreamOf(Chop(blanks)))); });
  ctx.Scheduler().Yield();
  ctx.Scheduler().Yield();
  EXPECT_TRUE(fiber.IsRunning());
}

}  // namespace
}  // namespace qv::data_io
