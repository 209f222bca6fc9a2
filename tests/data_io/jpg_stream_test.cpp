/*
 * Compares the pixels that JPGDataBlockStream delivers with those DecodeJpeg gives for the same
 * image. Images are encoded on the spot, from pure noise or from smooth shades, and reach the
 * stream through a chopped store, directly or behind another filter. A test that wants a reduced
 * size calls Start with a denominator before the first read, and may then pass over rows with
 * SkipImageRows before it reads the rest. Progressive images are checked against a sequential
 * encoding of the same pixels, since both hold the same coefficients and differ in their order
 * alone.
 */
#include "data_io/filters/jpg_stream.h"

#include "data_io/filters/ascii_hex_stream.h"
#include "data_io/filters/rc4_stream.h"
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
    // A fresh stream is asked for its channels before any block is read, so the question itself
    // has to get the header parsed.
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
    // A later request for another scale returns the scale in force, 4, and changes nothing.
    // ExpectDecodes resets the stream too, so the choice has to outlive a reset.
    EXPECT_EQ(stream->ReduceImage(2), 4);
    return stream;
  };
  const std::string expected = DecodeJpeg(jpeg, 4);
  // Sizes round up: 37 / 4 gives 10 columns and 21 / 4 gives 6 rows.
  ASSERT_EQ(expected.size(), 10u * 6 * 3);
  ExpectDecodes(quarter_size, jpeg, expected);
}

TEST_F(Dct, PassesOverRowsToTheOnesThatDecodingGives) {
  struct Case {
    JpegFormat format;
    int denominator;
    int32_t skip;
    int32_t skipped;   ///< The last row is always read.
    bool cut = false;  ///< The data stops half-way, within the rows passed over.
  };
  // The counts fall on and between multiples of 8 and 16, the heights of rows of JPEG blocks.
  // Asking for 60 of 53 rows passes over 52, and at 1/8 the image has 7 rows, so asking for 7
  // passes over 6.
  const Case cases[] = {
      {{37, 53, 3}, 1, 1, 1},         {{37, 53, 3}, 1, 17, 17}, {{37, 53, 3}, 1, 32, 32},
      {{37, 53, 1}, 1, 9, 9},         {{37, 53, 4}, 1, 16, 16}, {{37, 53, 3, true}, 1, 23, 23},
      {{37, 53, 3}, 4, 5, 5},         {{37, 53, 3}, 2, 13, 13}, {{37, 53, 3}, 1, 52, 52},
      {{37, 53, 3}, 1, 60, 52},       {{37, 53, 3}, 8, 6, 6},   {{37, 53, 3}, 8, 7, 6},
      {{37, 53, 3}, 1, 40, 40, true},
  };
  for (const Case& test : cases) {
    std::string jpeg = NoiseJpeg(test.format);
    if (test.cut) jpeg.resize(jpeg.size() / 2);
    const std::string whole = DecodeJpeg(jpeg, test.denominator);
    // The width rounds up as the decoder's does: 37 columns at 1/4 with 3 channels make rows of 30
    // bytes.
    const size_t row_bytes =
        (test.format.width + test.denominator - 1) / test.denominator * test.format.channels;
    const auto stream = New<JPGDataBlockStream>(ctx, StreamOf(Chop(jpeg)));
    stream->Start(test.denominator);
    // A row length other than the stream's own has to be refused without moving the stream, or the
    // next call would start from the wrong row.
    EXPECT_EQ(stream->SkipImageRows(test.skip, row_bytes + 1), 0);
    EXPECT_EQ(stream->SkipImageRows(test.skip, row_bytes), test.skipped)
        << test.skip << " of " << whole.size() / row_bytes;
    EXPECT_TRUE(ReadAll(stream) == whole.substr(test.skipped * row_bytes)) << test.skip;
    // At the end there is nothing left to pass over.
    EXPECT_EQ(stream->SkipImageRows(1, row_bytes), 0);
  }
}

TEST_F(Dct, PadsACutImageAndRefusesWhatIsNone) {
  const std::string jpeg = NoiseJpeg({64, 64, 3});
  const std::string half = jpeg.substr(0, jpeg.size() / 2);
  ExpectDecodes(FilterOf<JPGDataBlockStream>(), half, DecodeJpeg(half));
  // A cut inside the pixel data is padded, but here no image can be set up at all: 30 bytes cannot
  // even hold a quantization table, which has 64 entries.
  for (const std::string& bad : {std::string(), std::string("GIF89a"), jpeg.substr(0, 30)}) {
    ExpectRaises(FilterOf<JPGDataBlockStream>(), bad, RuntimeCode::Malformed);
  }
  ExpectSurvivesDamage(FilterOf<JPGDataBlockStream>(), jpeg);
}

TEST_F(Dct, RepeatsASourceErrorUntilItIsReset) {
  const std::string jpeg = NoiseJpeg({64, 64, 3});
  const auto store = Chop(jpeg, 1000);
  // The blocks have 1,000 bytes, so the third request of new data fails, with part of the image
  // already decoded.
  store->fail_once_at = 2000;
  const StreamRef stream = FilterOf<JPGDataBlockStream>()(StreamOf(store));
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { Drain(stream); }));
  // The store fails once and would now succeed, so this second error can come only from the stream
  // remembering the first. Going on instead would resume from a decoder stopped half-way.
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { stream->NextBlock(); }));
  stream->Reset();
  EXPECT_TRUE(ReadAll(stream) == DecodeJpeg(jpeg));
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    // Without the cast a byte above 127 would be negative where char is signed, and so would the
    // index.
    hex += "0123456789ABCDEF"[static_cast<uint8_t>(byte) >> 4];
    hex += "0123456789ABCDEF"[byte & 15];
  }
  return hex + ">";
}

/// Smooth shades under noise, as in a photograph.
std::string Photograph(const JpegFormat& format) {
  // The noise stays below 48 and the shade added to it below 200, so the sum is at most 246 and
  // does not wrap. Each channel has its own slope down the image: at x = 10, y = 20 channel 2 gets
  // 30 + 60 = 90.
  std::string pixels = RandomBytes(format.width * format.height * format.channels, 48);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const size_t pixel = i / format.channels;
    const auto x = static_cast<int>(pixel % format.width);
    const auto y = static_cast<int>(pixel / format.width);
    pixels[i] =
        static_cast<char>(pixels[i] + (x * 3 + y * (1 + static_cast<int>(i % format.channels))) % 200);
  }
  return pixels;
}

TEST_F(Dct, AProgressiveImageDecodesAsItsSequentialTwinAtEveryScale) {
  // Sizes such as 203 x 77 leave partial blocks at the right and lower edges, where 64 x 64 has
  // none. The restart intervals make the decoder resynchronize in the middle of a scan.
  const JpegFormat formats[] = {{37, 21, 3},
                                {203, 77, 3},
                                {64, 64, 1},
                                {61, 47, 4},
                                {.width = 130, .height = 90, .channels = 3, .subsampled = false},
                                {.width = 203, .height = 77, .channels = 3, .restart_interval = 5},
                                {.width = 59, .height = 33, .channels = 1, .restart_interval = 3}};
  // A source that cannot fork is held in memory, and one that is decrypted forks as its source does.
  const MakeFilter through_hex = [&](const StreamRef& source) -> StreamRef {
    return New<JPGDataBlockStream>(ctx, New<AsciiHexDataBlockStream>(ctx, source));
  };
  const MakeFilter through_rc4 = [&](const StreamRef& source) -> StreamRef {
    return New<JPGDataBlockStream>(ctx, RC4DataBlockStream::WrapInRC4(source, AsBytes("key")));
  };
  for (JpegFormat format : formats) {
    const std::string pixels = Photograph(format);
    const std::string sequential = EncodeJpeg(format, pixels);
    // Set after the sequential twin has been encoded, on a copy of the format that belongs to this
    // pass of the loop.
    format.progressive = true;
    const std::string progressive = EncodeJpeg(format, pixels);
    for (const int denominator : {1, 2, 4, 8}) {
      const auto scaled = [&](const StreamRef& source) -> StreamRef {
        const auto stream = New<JPGDataBlockStream>(ctx, source);
        stream->Start(denominator);
        return stream;
      };
      EXPECT_TRUE(ReadAll(scaled(StreamOf(Chop(progressive)))) == DecodeJpeg(sequential, denominator))
          << format.width << " x " << format.height << " x " << format.channels << " at 1/" << denominator;
    }
    EXPECT_TRUE(ReadAll(through_hex(StreamOf(Chop(Hex(progressive))))) == DecodeJpeg(sequential))
        << format.width << " x " << format.height;
    std::string encrypted = progressive;
    // RC4 encrypts and decrypts by the same operation, so this makes the input that through_rc4
    // turns back into the image. It works in place.
    RC4(AsBytes("key")).Crypt(AsBytes(encrypted), reinterpret_cast<uint8_t*>(encrypted.data()));
    EXPECT_TRUE(ReadAll(through_rc4(StreamOf(Chop(encrypted, 1000)))) == DecodeJpeg(sequential))
        << format.width << " x " << format.height;
  }
  const JpegFormat small = {37, 21, 3, true, false, 2};
  ExpectDecodes(FilterOf<JPGDataBlockStream>(), EncodeJpeg(small, Photograph(small)),
                DecodeJpeg(EncodeJpeg({37, 21, 3, false, false, 2}, Photograph(small))));
}

TEST_F(Dct, AProgressiveImageTakesAFewRowsOfTheBudget) {
  // Its coefficients alone would take 17 MB.
  const JpegFormat format = {2400, 2400, 3, true};
  const std::string pixels = Photograph(format);
  const std::string jpeg = EncodeJpeg(format, pixels);
  const std::string expected = DecodeJpeg(EncodeJpeg({2400, 2400, 3}, pixels));
  // Set after the reference image has been made, so that just the stream has to live within the
  // limits. A row takes 7,200 bytes, so the hard limit is worth about 208 of the 2,400 rows. The
  // decoded string uses the ordinary heap and does not count.
  ctx.Budget().SetLimits({.soft = 1'400'000, .purge_quantum = 100'000, .hard = 1'500'000});
  std::string decoded;
  EXPECT_EQ(Try(ctx, [&] { decoded = ReadAll(New<JPGDataBlockStream>(ctx, StreamOf(Chop(jpeg)))); }),
            std::nullopt);
  EXPECT_TRUE(decoded == expected);
}

TEST_F(Dct, AProgressiveImageCutShortOrDamagedEndsQuietly) {
  const JpegFormat format = {64, 64, 3, true};
  const std::string jpeg = EncodeJpeg(format, Photograph(format));
  // What the scans reached: the image keeps its size.
  for (const size_t cut : {jpeg.size() / 3, jpeg.size() / 2, jpeg.size() - 3}) {
    EXPECT_EQ(ReadAll(New<JPGDataBlockStream>(ctx, StreamOf(Chop(jpeg.substr(0, cut))))).size(),
              64u * 64 * 3);
  }
  ExpectSurvivesDamage(FilterOf<JPGDataBlockStream>(), jpeg);
  // A table of as many symbols, three of them with codes of one bit and the rest of 16.
  std::string overfull = jpeg;
  // The marker takes 2 bytes, the segment's length 2 and the table's class and number 1; the 16
  // counts, one for each code length, follow.
  const size_t counts = overfull.find("\xFF\xC4") + 5;
  int symbols = 0;
  for (size_t length = 0; length < 16; ++length)
    symbols += static_cast<uint8_t>(std::exchange(overfull[counts + length], 0));
  ASSERT_GE(symbols, 3);
  // There are just two codes of one bit, so three cannot be assigned. Keeping the sum of the
  // counts leaves the segment's length valid, and the error has to come from the code lengths
  // themselves.
  overfull[counts] = 3;
  overfull[counts + 15] = static_cast<char>(symbols - 3);
  ExpectRaises(FilterOf<JPGDataBlockStream>(), overfull, RuntimeCode::Malformed);
  JpegFormat arithmetic = format;
  arithmetic.arithmetic = true;
  ExpectSurvivesDamage(FilterOf<JPGDataBlockStream>(), EncodeJpeg(arithmetic, Photograph(format)));
}

}  // namespace
}  // namespace qv::data_io
