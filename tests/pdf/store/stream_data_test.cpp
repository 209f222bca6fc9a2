/*
 * Builds small stream objects as text, opens them through the filters they name and compares the
 * bytes that come out, or the error code. Decode parses a source, opens its data and drains it, so
 * a failure at any of these steps reaches the test that called it. The image tests keep the opened
 * stream instead, because the order of ReduceImage and NextBlock matters there. The last test
 * joins several streams of one document into a single one.
 */
#include "pdf/store/store_testing.h"
#include "pdf/store/union_data_block_stream.h"
#include "support/jpeg.h"

namespace qv::pdf::store {
namespace {

using namespace std::string_literals;
using data_io::OpenStreamData;
using test::Deflate;
using test::StreamSource;

class StreamDataTest : public StoreTest {
 protected:
  std::string Decode(const std::string& source, bool abbreviations = false) {
    return ReadAll(OpenStreamData(Parse(source), {.abbreviations = abbreviations}));
  }
};

TEST_F(StreamDataTest, DataStartsAfterOneLineEndAndLengthIsTrusted) {
  // Blanks after the keyword are skipped and CR LF is one line end, so the second LF is the first
  // of the three data bytes.
  EXPECT_EQ(Decode("<</Length 3>> stream \t\r\n\nabcdef"), "\nab");
  EXPECT_EQ(Decode("<</Length 3>>stream\rabcdef"), "abc");
  EXPECT_EQ(Decode("<</Length -3>>stream\nabcdef"), "");
  // A Length beyond the file yields all that is left of it, down to the end-of-file marker.
  EXPECT_TRUE(Decode("<</Length 99999>>stream\nabc").ends_with("%%EOF\n"));
}

TEST_F(StreamDataTest, EachFilterGetsItsOwnParameters) {
  // The hex digits give FE 41 80: 257 - 254 = 3 copies of 0x41, then 128, which ends the data.
  EXPECT_EQ(Decode(StreamSource("/Filter [/ASCIIHexDecode /RunLengthDecode]", "FE41 80>")), "AAA");
  EXPECT_EQ(Decode(StreamSource("/Filter /ASCII85Decode", "9jqo^~>")), "Man ");
  // The null belongs to the outer filter. The inner one has rows of a tag and two bytes: tag 0
  // keeps "ab", tag 2 adds the row above, so 1 1 becomes "bc".
  EXPECT_EQ(Decode(StreamSource(
                "/Filter [/FlateDecode /FlateDecode] /DecodeParms [null <</Predictor 12 /Columns 2>>]",
                Deflate(Deflate("\0ab\2\1\1"s)))),
            "abbc");
  // The LZW example of the PDF standard, and then a row of eight white pixels in Group 4.
  EXPECT_EQ(Decode(StreamSource("/Filter /LZWDecode", "\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01")), "-----A---B");
  // The first bit says that the row equals the imaginary white one above it; the rest is the
  // end-of-block mark. With BlackIs1 white is 0, hence one zero byte.
  EXPECT_EQ(
      Decode(StreamSource("/Filter /CCITTFaxDecode /DecodeParms <</K -1 /Columns 8 /Rows 1 /BlackIs1 true>>",
                          "\x80\x08\0\x80"s)),
      "\0"s);
}

TEST_F(StreamDataTest, ASingleFilterTakesItsParametersFromAListOfOne) {
  const std::string data = Deflate("\0ab\2\1\1"s);
  // Where the parameters are null the predictor is not undone, and the row tags stay in the
  // output.
  const std::pair<std::string, std::string> cases[] = {
      {"/Filter /FlateDecode /DecodeParms [<</Predictor 12 /Columns 2>>]", "abbc"},
      {"/Filter /FlateDecode /DecodeParms <</Predictor 12 /Columns 2>>", "abbc"},
      {"/Filter /FlateDecode /DecodeParms [null]", "\0ab\2\1\1"s},
      {"/Filter /FlateDecode /DecodeParms null", "\0ab\2\1\1"s},
  };
  for (const auto& [entries, decoded] : cases)
    EXPECT_EQ(Decode(StreamSource(entries, data)), decoded) << entries;
}

TEST_F(StreamDataTest, OnlyAChainThatEndsInTheDCTDecoderReducesTheImage) {
  const std::string jpeg = test::EncodeJpeg({37, 21, 3}, std::string(37 * 21 * 3, '\x40'));
  std::string hex;
  // The byte must be unsigned: a negative char shifted right would index before the digits.
  for (const unsigned char byte : jpeg) {
    hex += "0123456789ABCDEF"[byte >> 4];
    hex += "0123456789ABCDEF"[byte & 15];
  }
  struct Case {
    std::string filters;
    std::string data;
    int32_t denominator;  ///< What asking for a quarter of the size gets.
  };
  // A denominator of 1 means that the request was declined and the image keeps its size.
  const Case cases[] = {
      {"/Filter /DCTDecode", jpeg, 4},
      {"/Filter [/ASCIIHexDecode /DCTDecode]", hex + ">", 4},
      {"/Filter [/DCTDecode /ASCIIHexDecode]", jpeg, 1},
      {"/Filter /ASCIIHexDecode", hex + ">", 1},
  };
  for (const Case& test : cases) {
    const data_io::StreamRef stream = OpenStreamData(Parse(StreamSource(test.filters, test.data)));
    EXPECT_EQ(stream->CanReduceImage(), test.denominator > 1) << test.filters;
    EXPECT_EQ(stream->ReduceImage(4), test.denominator) << test.filters;
  }
  // Once the image has begun at its full size, it stays so.
  const data_io::StreamRef started = OpenStreamData(Parse(StreamSource("/Filter /DCTDecode", jpeg)));
  // A block is one row here: 37 pixels of 3 components, 111 bytes.
  EXPECT_EQ(started->NextBlock()->Length(), 37u * 3);
  EXPECT_EQ(started->ReduceImage(4), 1);
  const data_io::StreamRef reduced = OpenStreamData(Parse(StreamSource("/Filter /DCTDecode", jpeg)));
  EXPECT_EQ(reduced->ReduceImage(8), 8);
  // The reduced width is rounded up: 37 / 8 = 4.6 gives 5 pixels.
  EXPECT_EQ(reduced->NextBlock()->Length(), 5u * 3);
}

TEST_F(StreamDataTest, AbbreviationsCountOnlyWhereAllowed) {
  const std::string data = Deflate("\0\1\0\1"s);
  const std::string source = StreamSource("/F /Fl /DP <</Predictor 2 /Columns 2 /BPC 16>>", data);
  // Predictor 2 adds the sample to the left, here in 16 bits: 0x0001, then 0x0001 + 0x0001 =
  // 0x0002. Without the abbreviations no filter is seen, and the compressed bytes come out as they
  // are.
  EXPECT_EQ(Decode(source, true), "\0\1\0\2"s);
  EXPECT_EQ(Decode(source), data);
}

TEST_F(StreamDataTest, RefusesWhatItCannotDecode) {
  std::string many;
  for (int i = 0; i < 65; ++i) many += "/RunLengthDecode";
  // A parameter list must be as long as the filter list, and a lone filter takes a list of exactly
  // one. Unknown filters are Unsupported, not Malformed.
  const std::pair<std::string, RuntimeCode> cases[] = {
      {"<</Length 0>>", RuntimeCode::Malformed},
      {"<<>>stream\n", RuntimeCode::Malformed},
      {StreamSource("/Filter (FlateDecode)", ""), RuntimeCode::Malformed},
      {StreamSource("/Filter [1]", ""), RuntimeCode::Malformed},
      {StreamSource("/Filter [/FlateDecode] /DecodeParms []", ""), RuntimeCode::Malformed},
      {StreamSource("/Filter [/FlateDecode] /DecodeParms <<>>", ""), RuntimeCode::Malformed},
      {StreamSource("/Filter /FlateDecode /DecodeParms [null null]", ""), RuntimeCode::Malformed},
      {StreamSource("/Filter /FlateDecode /DecodeParms []", ""), RuntimeCode::Malformed},
      {StreamSource("/Filter /Fl", ""), RuntimeCode::Unsupported},
      {StreamSource("/Filter /JPXDecode", ""), RuntimeCode::Unsupported},
      {StreamSource("/Filter /Crypt", ""), RuntimeCode::Unsupported},
      {StreamSource("/Filter [" + many + "]", ""), RuntimeCode::LimitExceeded},
  };
  for (const auto& [source, code] : cases) EXPECT_EQ(ErrorOf([&] { Decode(source); }), code) << source;
}

TEST_F(StreamDataTest, JoinedStreamsLoseNothingToEmptyOnes) {
  PdfBuilder pdf;
  const PdfRef q = pdf.AddStream("", "q");
  const PdfRef empty = pdf.AddStream("", "");
  const PdfRef deflated_empty = pdf.AddFlateStream("", "");
  TestDocument document(ctx, pdf);

  const auto join = [&](std::initializer_list<PdfRef> streams, UnionDataBlockStream::Separator separator) {
    const auto joined = New<UnionDataBlockStream>(ctx, separator);
    for (const PdfRef stream : streams) joined->Append(document.Get(stream));
    // A join that has streams is not at its end before reading, even if the first stream is empty.
    EXPECT_EQ(joined->AtEnd(), streams.size() == 0);
    // Reading ahead and then resetting must bring back the very first byte. For the join of
    // nothing, these calls must be harmless at the end.
    joined->NextBlock();
    joined->NextBlock();
    joined->Reset();
    const std::string data = ReadAll(joined);
    EXPECT_TRUE(joined->AtEnd());
    return data;
  };
  using enum UnionDataBlockStream::Separator;
  // Five streams have four gaps, and each gap gets its space whether or not its neighbours are
  // empty.
  EXPECT_EQ(join({empty, q, deflated_empty, q, empty}, Space), " q  q ");
  EXPECT_EQ(join({empty, q, deflated_empty, q, empty}, None), "qq");
  EXPECT_EQ(join({}, Space), "");
}

}  // namespace
}  // namespace qv::pdf::store
