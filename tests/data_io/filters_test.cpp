/*
 * Runs encoded input through each stream decoder and compares the output with known data. A test
 * passes a factory from FilterOf to ExpectDecodes, which lays the filter over a source cut into
 * blocks of three sizes, reads it, resets it and reads it again, so a mistake at a block edge or
 * after a reset shows up. The input comes from zlib, from libtiff or from bytes worked out by
 * hand. Tests of how far a filter reads use blocks of one byte and the store's furthest_end. The
 * suite names are aliases of one fixture class and differ in nothing else.
 */
#include <tiff.h>

#include "data_io/filters/ascii85_stream.h"
#include "data_io/filters/ascii_hex_stream.h"
#include "data_io/filters/lzw_stream.h"
#include "data_io/filters/predictor_stream.h"
#include "data_io/filters/rc4_stream.h"
#include "data_io/filters/run_length_stream.h"
#include "data_io/filters/zlib_stream.h"
#include "encoders.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

using namespace std::string_literals;

using Flate = StreamTest;
using Lzw = StreamTest;
using Predictor = StreamTest;
using RunLength = StreamTest;
using Ascii85 = StreamTest;
using AsciiHex = StreamTest;
using Rc4 = StreamTest;

// Takes unsigned values, since a list of char would refuse constants above 127 as narrowing where
// char is signed.
std::string Bytes(std::initializer_list<uint8_t> values) { return {values.begin(), values.end()}; }

TEST_F(Flate, DecodesWhatZlibWroteAndIgnoresWhatFollows) {
  for (const std::string& data : {""s, "x"s, RandomBytes(20000, 5), std::string(100000, 'a')}) {
    ExpectDecodes(FilterOf<ZlibDataBlockStream>(), Deflate(data) + "garbage", data);
  }
}

TEST_F(Flate, EndsQuietlyAtACutOrAtDamage) {
  // Sixteen byte values carry 4 bits each, so 30,000 bytes deflate to about 15,000, and half of
  // those still decode to nearly 15,000. The bound of 14,000 shows that what precedes the cut is
  // delivered and not dropped.
  const std::string data = RandomBytes(30000, 16);
  const std::string deflated = Deflate(data);
  const std::string half = deflated.substr(0, deflated.size() / 2);
  const std::string decoded = ReadAll(FilterOf<ZlibDataBlockStream>()(StreamOf(Chop(half))));
  EXPECT_GT(decoded.size(), 14000u);
  EXPECT_TRUE(data.starts_with(decoded));
  ExpectDecodes(FilterOf<ZlibDataBlockStream>(), "not deflated", "");
  ExpectSurvivesDamage(FilterOf<ZlibDataBlockStream>(), deflated);
}

TEST_F(Flate, TheLastByteComesOnlyOnceTheTrailerHasBeenConsumed) {
  const std::string deflated = Deflate("inline image");
  const std::string content = deflated + "EI";
  const auto store = Chop(content, 1);
  const StreamRef stream = FilterOf<ZlibDataBlockStream>()(StreamOf(store));
  // Stops with the 12th byte, the length of the text, and never asks for the block that would
  // report the end. With blocks of one byte furthest_end is exact: it must lie behind zlib's
  // trailer but before "EI", which belongs to whoever reads the source next.
  for (size_t length = 0; length < 12;) length += stream->NextBlock()->Length();
  EXPECT_EQ(store->furthest_end, std::ssize(deflated));
}

// The nine bytes hold eight codes of 9 bits: 256 (clear), 45, 258, 258, 65, 259, 66 and 257 (end).
// The first 258 arrives while the decoder is still defining it, so it has to be built from the
// previous string and its own first byte, giving "--".
TEST_F(Lzw, DecodesTheExampleOfThePdfReference) {
  ExpectDecodes(FilterOf<LzwDataBlockStream>(true),
                Bytes({0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01}), "-----A---B");
}

TEST_F(Lzw, DecodesWhatLibtiffWrote) {
  for (const std::string& data : {RandomBytes(12000), RandomBytes(60000, 4), std::string(200000, 'a')}) {
    ExpectDecodes(FilterOf<LzwDataBlockStream>(true), EncodeTiffStrip({COMPRESSION_LZW, 100}, data), data);
  }
  ExpectSurvivesDamage(FilterOf<LzwDataBlockStream>(true),
                       EncodeTiffStrip({COMPRESSION_LZW, 100}, RandomBytes(5000, 4)));
}

TEST_F(Lzw, WidensCodesOnTimeAndKeepsAFullTable) {
  for (const bool early_change : {false, true}) {
    // Each byte as a code of its own, so that entry 258 + i is the bytes i and i + 1.
    const std::string data = RandomBytes(4000);
    std::string bits;
    const auto put = [&](uint32_t code, uint32_t codes_before) {
      // Code number n after a clear may refer to entry 257 + n at most, so the width follows that
      // number. It grows from 9 to 10 bits at n = 255, where the entry is 512, or one code sooner
      // with early change. It stays at 12 once the table is full.
      const int width = std::min<int>(std::bit_width(257 + codes_before + early_change), 12);
      for (int bit = width - 1; bit >= 0; --bit) bits += code >> bit & 1 ? '1' : '0';
    };
    for (uint32_t i = 0; i < data.size(); ++i) put(static_cast<uint8_t>(data[i]), i);
    // Entry 4095 was the last to fit and holds the bytes 3837 and 3838 of the data. The later
    // bytes must neither replace it nor widen the codes.
    put(4095, 4000);
    // The clear code itself still has 12 bits; the codes after it are back to 9.
    put(256, 4000);
    put('a', 0);
    // After a clear and one code, the next entry to be defined is 258, so 259 ends the data and
    // the 'b' behind it is not delivered.
    put(259, 1);  // Not defined yet.
    put('b', 2);
    ExpectDecodes(FilterOf<LzwDataBlockStream>(early_change), PackBits(bits),
                  data + data.substr(4095 - 258, 2) + "a");
  }
}

// Every row starts with a tag that names its own filter, whatever number from 10 to 15 the
// parameters give. In the Average row the first byte is 150 + (0 + 100) / 2 = 200, and in the Up
// row 100 + 200 wraps to 44. In the one-bit case, 9 pixels take 2 bytes a row; the last byte has
// 40 to its left, 60 above and 50 above-left, and 40 + 60 - 50 is exactly 50, so above-left is
// chosen.
TEST_F(Predictor, UndoesEveryPngFilter) {
  const auto two_rgb_pixels = FilterOf<PredictorDataBlockStream>(PredictorParams{15, 2, 8, 3});
  const std::string encoded = Bytes({4, 10,  20,  30, 1,   2,  3,           // Paeth with nothing above
                                     0, 100, 100, 50, 100, 60, 40,          // None
                                     3, 150, 0,   0,  0,   0,  0,           // Average
                                     2, 100, 1,   1,  1,   1,  1,           // Up
                                     4, 0,   9,   20, 0,   0,  0,           // Paeth
                                     1, 200, 2,   3,  100});                // Sub, cut short
  ExpectDecodes(two_rgb_pixels, encoded, Bytes({10,  20,  30, 11,  22, 33,  //
                                                100, 100, 50, 100, 60, 40,  //
                                                200, 50,  25, 150, 55, 32,  //
                                                44,  51,  26, 151, 56, 33,  //
                                                44,  60,  46, 151, 60, 46,  //
                                                200, 2,   3,  44}));
  // Above-left wins when it lies between the other two. Pixels smaller than a byte count as one.
  ExpectDecodes(FilterOf<PredictorDataBlockStream>(PredictorParams{12, 9, 1, 1}),
                Bytes({0, 50, 60, 4, 246, 0}), Bytes({50, 60, 40, 50}));
  // PNG has the row filters 0 to 4, so a tag of 5 is an error and not an early end.
  ExpectRaises(two_rgb_pixels, Bytes({5, 0}), RuntimeCode::Malformed);
}

TEST_F(Predictor, UndoesLibtiffsDifferences) {
  // Two rows of 1,000 pixels with three 16-bit samples, or four rows with 8-bit samples, so the
  // differences have to start afresh at each row.
  const std::string data = RandomBytes(2 * 6000);
  for (const uint16_t bits : {8, 16}) {
    const auto lzw_then_predictor = [&](const StreamRef& source) {
      return FilterOf<PredictorDataBlockStream>(PredictorParams{2, 1000, bits, 3})(
          FilterOf<LzwDataBlockStream>(true)(source));
    };
    ExpectDecodes(lzw_then_predictor, EncodeTiffStrip({COMPRESSION_LZW, 1000, bits, 3, 2}, data), data);
  }
  // The parameters are well formed, but differences of 4-bit samples are not implemented, hence a
  // code other than Malformed.
  ExpectRaises(FilterOf<PredictorDataBlockStream>(PredictorParams{2, 8, 4, 1}), "x",
               RuntimeCode::Unsupported);
}

TEST_F(Predictor, RefusesImpossibleParameters) {
  // Each case breaks one parameter: the predictor number, the columns, the bits or the channels.
  // The last has values that are fine one by one, but a row of 2^26 * 16 * 4 = 2^32 bits, which
  // wraps to 0 in a 32-bit count.
  const PredictorParams cases[] = {{3},         {16},          {12, 0},       {12, 1, 3},
                                   {12, 1, 32}, {12, 1, 8, 0}, {12, 1, 8, 5}, {12, 1 << 26, 16, 4}};
  for (const PredictorParams& params : cases) {
    // The source is empty, so the error can come from nothing but the parameters.
    ExpectRaises(FilterOf<PredictorDataBlockStream>(params), "", RuntimeCode::Malformed);
  }
}

TEST_F(RunLength, DecodesLibtiffsPackBits) {
  // Two byte values mix short runs with literals, 9,000 equal bytes need many runs of the longest
  // kind, 128, and the rest is nearly all literals.
  const std::string data = RandomBytes(5000, 2) + std::string(9000, 'r') + RandomBytes(6000);
  ExpectDecodes(FilterOf<RunLengthDataBlockStream>(), EncodeTiffStrip({COMPRESSION_PACKBITS, 1000}, data),
                data);
}

TEST_F(RunLength, EndsAtItsMarkerOrWithTheSource) {
  const auto filter = FilterOf<RunLengthDataBlockStream>();
  // A length of 254 repeats the next byte 257 - 254 = 3 times, and 128 ends the data before the
  // 'b'. Below, 5 announces six literal bytes of which two exist, and 200 announces a run whose
  // byte is missing: what is there is delivered without an error.
  ExpectDecodes(filter, Bytes({254, 'a', 128, 0, 'b'}), "aaa");
  ExpectDecodes(filter, Bytes({5, 'a', 'b'}), "ab");
  ExpectDecodes(filter, Bytes({0, 'a', 200}), "a");
}

TEST_F(Ascii85, DecodesGroupsUpToAnyForeignByte) {
  // A last group of n digits gives n - 1 bytes, so "/c" gives one and a lone digit gives none.
  // That is why "<~" yields nothing: '<' is an ordinary digit and '~' ends the data. Vertical tab
  // and backspace are skipped here, while a zero byte ends the data.
  const std::pair<std::string, std::string> cases[] = {
      {"9jqo^BlbD-BleB1DJ+*+F(f,q~>", "Man is distinguished"},
      {"9j\r\n\t\b\v\f qo^z/c~>9jqo^", "Man \0\0\0\0."s},
      {"s8W-!9jqo", "\xFF\xFF\xFF\xFFMan"},
      {"!!v!!!", "\0"s},
      {"9jqo^9\0jqo^"s, "Man "},
      {"<~9jqo^~>", ""},
      {std::string(3000, 'z'), std::string(12000, '\0')},
  };
  for (const auto& [encoded, data] : cases) ExpectDecodes(FilterOf<AS85DataBlockStream>(), encoded, data);
  // 'z' stands for a whole group and may not occur inside one. "s8W-!" is 2^32 - 1, the largest
  // group, so the next digit up overflows.
  for (const char* bad : {"9jz", "s8W-\""}) {
    ExpectRaises(FilterOf<AS85DataBlockStream>(), bad, RuntimeCode::Malformed);
  }
}

TEST_F(Ascii85, ConsumesItsWholeMarkerAndNoMore) {
  const auto store = Chop("9jqo^~>EI", 1);
  Drain(FilterOf<AS85DataBlockStream>()(StreamOf(store)));
  // Five digits and the two bytes of the marker make 7; "EI" is left unread.
  EXPECT_EQ(store->furthest_end, 7);
}

TEST_F(AsciiHex, DecodesPairsUpToAnyForeignByte) {
  // A digit without a partner counts as the high half, so "4" gives 0x40, '@'. A zero byte is
  // skipped as white space here but a vertical tab ends the data, the reverse of the Ascii85
  // rules.
  const std::pair<std::string, std::string> cases[] = {{"41 4", "A@"},
                                                       {"41>42", "A"},
                                                       {"4\0\t\n\f\ra4B\v41"s, "JK"},
                                                       {std::string(10000, '7'), std::string(5000, 'w')}};
  for (const auto& [encoded, data] : cases) ExpectDecodes(FilterOf<AsciiHexDataBlockStream>(), encoded, data);
}

TEST_F(Rc4, MatchesPublishedVectorsAndUsesSixteenKeyBytes) {
  ExpectDecodes(FilterOf<RC4DataBlockStream>(AsBytes("Key")), "\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3",
                "Plaintext");

  // RFC 6229: the keystream of the key 1, 2, ... 16 at the offsets 0 and 4,096.
  const std::string key = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) + "extra";
  // RC4 combines the keystream with the data by exclusive or, so zeros let the keystream itself
  // come out. "extra" must have no effect, as it lies beyond the first 16 bytes of the key.
  const std::string zeros(10000, '\0');
  const std::string keystream =
      ReadAll(RC4DataBlockStream::WrapInRC4(StreamOf(Chop(zeros, 10000)), AsBytes(key)));
  ASSERT_EQ(keystream.size(), zeros.size());
  EXPECT_EQ(keystream.substr(0, 4), "\x9A\xC7\xCC\x9A");
  EXPECT_EQ(keystream.substr(4096, 4), "\xA3\x6A\x4C\x30");
  EXPECT_EQ(ReadAll(RC4DataBlockStream::WrapInRC4(StreamOf(Chop("plain")), {})), "plain");
}

TEST_F(Rc4, ForksDecryptFromTheirOffsetAsTheWholeStreamDoes) {
  const std::string text = RandomBytes(10000);
  const StreamRef stream = RC4DataBlockStream::WrapInRC4(StreamOf(Chop(text, 1000)), AsBytes("key"));
  const std::string whole = ReadAll(stream);
  // The offsets lie at and around the edges of the 1,000-byte blocks, beyond 4,096 bytes of
  // keystream, at the end and past it. For 20,000 the minimum keeps substr from throwing and
  // expects an empty fork.
  for (const int64_t offset : {0, 1, 999, 4096, 4097, 9999, 10000, 20000}) {
    EXPECT_TRUE(ReadAll(stream->Fork(offset)) == whole.substr(std::min<size_t>(offset, whole.size())))
        << offset;
  }
  // A fork leaves its stream where it stood.
  stream->Reset();
  // One block puts the stream at byte 1,000. The fork is made from there but read last, so the two
  // must share neither a position nor a cipher state.
  stream->NextBlock();
  const StreamRef fork = stream->Fork(10);
  EXPECT_TRUE(ReadAll(stream) == whole.substr(1000));
  EXPECT_TRUE(ReadAll(fork) == whole.substr(10));
  // A filter of its own does not fork.
  EXPECT_EQ(New<AsciiHexDataBlockStream>(ctx, stream)->Fork(0), nullptr);
}

}  // namespace
}  // namespace qv::data_io
