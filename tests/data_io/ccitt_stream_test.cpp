/*
 * Checks the fax decoder against strips encoded by libtiff and against rows written out by hand as
 * bits. The libtiff cases compare whole images over several codings and widths, and one width is
 * also put through damage. The hand-made cases go through ExpectRows, which fixes the width at
 * eight pixels, and cover ends of data, damaged rows, uncompressed mode and runs that do not fit.
 */
#include "data_io/filters/ccitt_stream.h"

#include <tiffio.h>

#include <random>

#include "encoders.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

// Pieces of hand-made data, for rows of eight pixels.
const std::string kEol = "000000000001 ";
// One white run of 8, which fills the row exactly.
const std::string kWhiteRow = "10011 ";
const std::string kStripedRow = "0111 011 0111 ";  // 00111100
// A white run of 9, one pixel more than the row has, which makes the row a damaged one.
const std::string kOverlongRow = "10100 ";

/// Rows in which black is 1 and the edges wander, come and go, so that every mode is needed.
std::string WanderingStripes(int columns, int rows, int longest_run) {
  // The row is carried over from line to line and changed a little each time, so neighbouring rows
  // resemble each other as two-dimensional coding expects.
  std::minstd_rand random(3);
  std::string row(columns, '0');
  std::string image;
  for (int y = 0; y < rows; ++y) {
    image += PackBits(row);
    for (int stroke = 0; stroke < 3; ++stroke) {
      const int x = random() % columns;
      // The stroke is cut at the right edge. The modulus needs longest_run to be above zero.
      std::fill_n(&row[x], std::min<int>(random() % longest_run, columns - x), random() % 2 ? '1' : '0');
    }
    // Turns the row by -3 to 3 pixels. Adding 3 * columns keeps the sum from going negative even
    // for one column, where it is 0 to 6 and the remainder 0.
    std::rotate(row.begin(), row.begin() + (random() % 7 + 3 * columns - 3) % columns, row.end());
  }
  return image;
}

class Ccitt : public StreamTest {
 protected:
  MakeFilter Fax(const CCITTParams& params) { return FilterOf<CCITTDataBlockStream>(params); }

  // Eight columns make each decoded row one byte, so each group of eight digits in row_bits is one
  // row.
  void ExpectRows(CCITTParams params, const std::string& encoded_bits, std::string_view row_bits) {
    SCOPED_TRACE(encoded_bits);
    params.columns = 8;
    params.black_is_1 = true;
    ExpectDecodes(Fax(params), PackBits(encoded_bits), PackBits(row_bits));
  }
};

TEST_F(Ccitt, DecodesWhatLibtiffWrote) {
  // Each pair holds what libtiff is told to write and the parameters the decoder needs to read it.
  const std::pair<TiffFormat, CCITTParams> codings[] = {
      {{.compression = COMPRESSION_CCITTFAX4}, {.k = -1}},
      {{.compression = COMPRESSION_CCITTFAX3}, {}},
      {{.compression = COMPRESSION_CCITTFAX3, .fax_mode = FAXMODE_NOEOL | FAXMODE_NORTC}, {}},
      {{.compression = COMPRESSION_CCITTRLE}, {.encoded_byte_align = true}},
      {{.compression = COMPRESSION_CCITTFAX3, .group3_options = GROUP3OPT_2DENCODING}, {.k = 2}},
      {{.compression = COMPRESSION_CCITTFAX3, .group3_options = GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS},
       {.k = 2, .end_of_line = true, .encoded_byte_align = true}},
  };
  for (auto [format, params] : codings) {
    // Ten columns leave unused bits in the last byte of a row. The first row is all white, so at
    // 40001 its run takes several make-up codes one after the other.
    for (const int columns : {1, 10, 1728, 40001}) {
      SCOPED_TRACE(testing::Message() << "K " << params.k << ", " << columns << " columns");
      const std::string image = WanderingStripes(columns, columns > 2000 ? 12 : 120, columns / 8 + 2);
      format.columns = params.columns = columns;
      format.bits_per_component = 1;
      params.black_is_1 = true;
      const std::string encoded = EncodeTiffStrip(format, image);
      ExpectDecodes(Fax(params), encoded, image);
      if (columns == 1728) ExpectSurvivesDamage(Fax(params), encoded);
    }
  }
}

TEST_F(Ccitt, KnowsEveryRunLengthInBothColours) {
  constexpr int kColumns = 2700;
  std::string image;
  // Each row is a white run and a black one that add up to 2700. Since 13 shares no factor with
  // 64, the lengths take all 64 remainders that terminating codes stand for, and steps below 64
  // miss no make-up code up to 2560. The first row has a white run of 0.
  for (int white = 0; white <= kColumns; white += 13) {
    image += PackBits(std::string(white, '0') + std::string(kColumns - white, '1'));
  }
  ExpectDecodes(Fax({.encoded_byte_align = true, .columns = kColumns, .black_is_1 = true}),
                EncodeTiffStrip({COMPRESSION_CCITTRLE, kColumns, 1}, image), image);
}

TEST_F(Ccitt, WhiteIsOneByDefaultAndRowsArePaddedWithZeros) {
  // The rows are ten white pixels, then 2 white, 4 black and 4 white. With white as 1 the second
  // is 1100001111, which six zero bits fill up to C3 C0.
  ExpectDecodes(Fax({.columns = 10}), PackBits("00111  0111 011 1011"), "\xFF\xC0\xC3\xC0");
}

TEST_F(Ccitt, EndsWhereTheParametersAndTheDataSay) {
  const std::string three_rows = kStripedRow + kWhiteRow + kStripedRow;
  // The row count ends the data only when no end of block is expected; with the default in the
  // next case, all three rows come out.
  ExpectRows({.rows = 2, .end_of_block = false}, three_rows, "00111100 00000000");
  ExpectRows({.rows = 2}, three_rows, "00111100 00000000 00111100");
  // Six end-of-line codes in a row end the block, so the striped row behind them is not decoded.
  // For K below 0, two are enough.
  ExpectRows({}, kStripedRow + kEol + kEol + kEol + kEol + kEol + kEol + kStripedRow, "00111100");
  ExpectRows({.k = -1}, "1" + kEol + kEol + "1", "00000000");
}

TEST_F(Ccitt, TakesNoByteFromBeyondItsData) {
  // Three codes of one bit and two of twelve make 27 bits, which fill four bytes. With blocks of
  // one byte, furthest_end shows whether the decoder asked for any of "EI".
  const std::string content = PackBits("1 1 1" + kEol + kEol) + "EI";
  const auto store = Chop(content, 1);
  EXPECT_EQ(Drain(Fax({.k = -1, .columns = 8})(StreamOf(store))), 3u);
  EXPECT_EQ(store->furthest_end, 4);
}

TEST_F(Ccitt, ReplacesDamagedRowsUpToTheLimit) {
  const std::string good = kEol + kStripedRow;
  const std::string bad = kEol + kOverlongRow;
  const std::string data = "1101" + good + bad + bad + good + bad + good;
  // The bits before the first end-of-line code are skipped. The first bad row becomes a copy of
  // the row above and the second a white one. The third exceeds the limit of 2 and ends the data
  // after four rows, so the good row in between does not restart the count.
  ExpectRows({.end_of_line = true, .rows = 6, .damaged_rows_before_error = 2}, data,
             "00111100 00111100 00000000 00111100");
  ExpectRows({.end_of_line = true, .rows = 6}, data, "00111100");
  // Without a row count the limit has no effect, and the data ends at the first bad row.
  ExpectRows({.end_of_line = true, .damaged_rows_before_error = 2}, data, "00111100");

  // A two-dimensional row is no place to resume.
  ExpectRows({.k = 4, .end_of_line = true, .rows = 4, .damaged_rows_before_error = 2},
             kEol + "1" + kStripedRow + kEol + "1" + kOverlongRow + kEol + "0 111" + kEol + "1" + kStripedRow,
             "00111100 00111100 00000000 00111100");
}

TEST_F(Ccitt, DecodesUncompressedMode) {
  // The pixels 1, 01 and 0, then a black run of 1 and a white one of 3.
  ExpectRows({}, "000000001111 1 01 00000001 1  010 1000" + kStripedRow, "10101000 00111100");
  // Five whites, a black, then V0 to the edge. The second row copies the first.
  ExpectRows({.k = -1}, "0000001111 000001 1 0000001 0  1  111", "00000100 00000100");
}

TEST_F(Ccitt, RefusesImpossibleWidthsAndRuns) {
  // The input is empty, so the width alone must cause the error.
  for (const int32_t columns : {0, -8, INT32_MAX}) {
    ExpectRaises(Fax({.columns = columns}), "", RuntimeCode::Malformed);
  }
  // VL3 from the change at 2 lands left of the row.
  ExpectRows({.k = -1}, "001 0111 011 1  0000010 1 1", "00111100");
}

}  // namespace
}  // namespace qv::data_io
