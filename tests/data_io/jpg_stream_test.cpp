#include "data_io/filters/jpg_stream.h"

#include "encoders.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

using Dct = StreamTest;

std::string NoiseJpeg(const JpegFormat& format) {
  return EncodeJpeg(format, RandomBytes(format.width * format.height * format.channels));
}

TEST_F(Dct, DeliversLibjpegsPixelsOneScanlineToABlock) {
  const JpegFormat formats[] = {{37, 21, 1}, {37, 21, 3}, {37, 21, 4}, {37, 21, 3, true}};
  for (const JpegFormat& format : formats) {
    const std::string jpeg = NoiseJpeg(format);
    ExpectDecodes(FilterOf<JPGDataBlockStream>(), jpeg, DecodeJpeg(jpeg));
    JPGDataBlockStream stream(StreamOf(Chop(jpeg)));
    EXPECT_EQ(stream.ChannelCount(), format.channels);
    EXPECT_EQ(stream.NextBlock()->Length(), 37u * format.channels);
  }
}

TEST_F(Dct, KeepsTheFirstScaleChosen) {
  const std::string jpeg = NoiseJpeg({37, 21, 3});
  const auto quarter_size = [&](const StreamRef& source) -> StreamRef {
    const auto stream = New<JPGDataBlockStream>(ctx, source);
    stream->Start(4);
    EXPECT_EQ(stream->ReduceImage(2), 4);
    return stream;
  };
  const std::string expected = DecodeJpeg(jpeg, 4);
  ASSERT_EQ(expected.size(), 10u * 6 * 3);
  ExpectDecodes(quarter_size, jpeg, expected);
}

TEST_F(Dct, PassesOverRowsToTheOnesThatDecodingGives) {
  struct Case {
    JpegFormat format;
    int denominator;
    int32_t skip;
    int32_t skipped;  ///< The last row is always read.
    bool cut = false;  ///< The data stops half-way, within the rows passed over.
  };
  const Case cases[] = {
      {{37, 53, 3}, 1, 1, 1},         {{37, 53, 3}, 1, 17, 17},       {{37, 53, 3}, 1, 32, 32},
      {{37, 53, 1}, 1, 9, 9},         {{37, 53, 4}, 1, 16, 16},       {{37, 53, 3, true}, 1, 23, 23},
      {{37, 53, 3}, 4, 5, 5},         {{37, 53, 3}, 2, 13, 13},       {{37, 53, 3}, 1, 52, 52},
      {{37, 53, 3}, 1, 60, 52},       {{37, 53, 3}, 8, 6, 6},         {{37, 53, 3}, 8, 7, 6},
      {{37, 53, 3}, 1, 40, 40, true},
  };
  for (const Case& test : cases) {
    std::string jpeg = NoiseJpeg(test.format);
    if (test.cut) jpeg.resize(jpeg.size() / 2);
    const std::string whole = DecodeJpeg(jpeg, test.denominator);
    const size_t row_bytes = (test.format.width + test.denominator - 1) / test.denominator * test.format.channels;
    const auto stream = New<JPGDataBlockStream>(ctx, StreamOf(Chop(jpeg)));
    stream->Start(test.denominator);
    EXPECT_EQ(stream->SkipImageRows(test.skip, row_bytes + 1), 0);
    EXPECT_EQ(stream->SkipImageRows(test.skip, row_bytes), test.skipped)
        << test.skip << " of " << whole.size() / row_bytes;
    EXPECT_TRUE(ReadAll(stream) == whole.substr(test.skipped * row_bytes)) << test.skip;
    EXPECT_EQ(stream->SkipImageRows(1, row_bytes), 0);
  }
}

TEST_F(Dct, PadsACutImageAndRefusesWhatIsNone) {
  const std::string jpeg = NoiseJpeg({64, 64, 3});
  const std::string half = jpeg.substr(0, jpeg.size() / 2);
  ExpectDecodes(FilterOf<JPGDataBlockStream>(), half, DecodeJpeg(half));
  for (const std::string& bad : {std::string(), std::string("GIF89a"), jpeg.substr(0, 30)}) {
    ExpectRaises(FilterOf<JPGDataBlockStream>(), bad, RuntimeCode::Malformed);
  }
  ExpectSurvivesDamage(FilterOf<JPGDataBlockStream>(), jpeg);
}

TEST_F(Dct, RepeatsASourceErrorUntilItIsReset) {
  const std::string jpeg = NoiseJpeg({64, 64, 3});
  const auto store = Chop(jpeg, 1000);
  store->fail_once_at = 2000;
  const StreamRef stream = FilterOf<JPGDataBlockStream>()(StreamOf(store));
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { Drain(stream); }));
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { stream->NextBlock(); }));
  stream->Reset();
  EXPECT_TRUE(ReadAll(stream) == DecodeJpeg(jpeg));
}

TEST_F(Dct, AProgressiveImageBeyondTheBudgetRunsOutOfMemory) {
  const std::string jpeg = EncodeJpeg({2400, 2400, 1, true}, std::string(2400 * 2400, 'x'));
  ExpectRaises(FilterOf<JPGDataBlockStream>(), jpeg, RuntimeCode::OutOfMemory);
}

}  // namespace
}  // namespace qv::data_io
