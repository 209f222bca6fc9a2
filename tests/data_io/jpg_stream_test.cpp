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
