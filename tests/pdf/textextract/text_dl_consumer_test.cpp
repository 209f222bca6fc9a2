/*
 * Reads small pages through a text consumer and compares the characters, their positions and the
 * error raised at the end. The pages try out numbering, replacement text, repeated runs, far
 * coordinates, damaged fonts and the limit on characters in a glyph. Tests with several pages add
 * them all before the first Read, which builds the document, and then read them by number in the
 * same order.
 */
#include "extraction_testing.h"

namespace qv::pdf::textextract {
namespace {

using test::TextLine;
using TextExtraction = ExtractionTest;

TEST_F(TextExtraction, NumbersEntriesStringsGlyphsAndCharacters) {
  const test::PdfRef form = pdf.AddStream("/Subtype /Form /BBox [0 0 9 9]", TextLine(600, "(y) Tj"));
  // A position counts page, entry, string, glyph and character. The empty string is number 1, so b
  // is in string 2, while the 20 before it takes no number. The soft hyphen yields no character
  // but still counts as glyph 2, so the bold A is glyph 3.
  AddPage(TextLine(700, "[(a) 20 () (b" + test::kFfi + test::kSoftHyphen + test::kBoldA + ") 5] TJ") +
              "/X Do " + TextLine(500, "(z) Tj"),
          "", "/XObject << /X " + form + " >>");
  const PageText page = Read(0);
  EXPECT_EQ(page.text, U"abffi\U0001D400yz");
  const std::vector<TextPosition> expected = {{0, 2},          {0, 2, 2},    {0, 2, 2, 1, 0}, {0, 2, 2, 1, 1},
                                              {0, 2, 2, 1, 2}, {0, 2, 2, 3}, {0, 6},          {0, 11}};
  EXPECT_EQ(page.positions, expected);
}

TEST_F(TextExtraction, GivesAnActualTextToTheFirstGlyphInside) {
  // The outer text wins over a nested one, and a text with no glyph inside is dropped. One that is
  // only a soft hyphen yields nothing, but still replaces the glyph.
  const struct {
    std::string content;
    std::u32string expected;
  } cases[] = {
      {"/Span << /ActualText (fi) >> BDC (XY) Tj (Z) Tj EMC (n) Tj", U"fin"},
      {"/Span << /ActualText <FEFF00AD> >> BDC ( ) Tj EMC (n) Tj", U"n"},
      {"/Span << /ActualText (fi) >> BDC /Span << /ActualText (no) >> BDC (X) Tj EMC EMC (n) Tj", U"fin"},
      {"/Span << /ActualText (fi) >> BDC EMC (n) Tj", U"n"},
      {"/Span << /MCID 1 >> BDC (X) Tj EMC (n) Tj", U"Xn"},
  };
  for (const auto& c : cases) AddPage(TextLine(700, c.content));
  int32_t page = 0;
  for (const auto& c : cases) EXPECT_EQ(Read(page++).text, c.expected) << c.content;
  // The two characters share the first glyph, and the next glyph of the string has none.
  const PageText first = Read(0);
  // Stops the test if the count is off, since the lines below index into the positions.
  ASSERT_EQ(first.positions.size(), 3u);
  EXPECT_EQ(first.positions[1], (TextPosition{first.positions[0].page, first.positions[0].entry, 0, 0, 1}));
  EXPECT_EQ(first.positions[0].character, 0);
}

TEST_F(TextExtraction, ReadsARunThatIsRepeatedInPlaceOnce) {
  // At 20 points a repeat may lie 4.25 points away.
  const struct {
    // The limit holds for each axis by itself: (-4, 4) is about 5.7 away in a straight line and
    // still counts as in place. A different string, or a matrix with a slant of 0.02, is read
    // again.
    std::string second;
    std::u32string expected;
  } cases[] = {
      {"0.2 0 Td (ab) Tj", U"ab"},    {"-4 4 Td (ab) Tj", U"ab"},  {"4.5 0 Td (ab) Tj", U"abab"},
      {"0 -4.5 Td (ab) Tj", U"abab"}, {"0 0 Td (ba) Tj", U"abba"}, {"1 0.02 0 1 100 700 Tm (ab) Tj", U"abab"},
  };
  for (const auto& c : cases) AddPage(TextLine(700, "(ab) Tj " + c.second));
  int32_t page = 0;
  for (const auto& c : cases) EXPECT_EQ(Read(page++).text, c.expected) << c.second;
}

// As a browser prints a long page: its coordinates reach far, and a matrix takes them back.
TEST_F(TextExtraction, ReadsFarTextAsTheSameTextNear) {
  const std::string shows = "(ab) Tj 0.2 0 Td (ab) Tj 0 -30 Td (cd) Tj";
  AddPage(TextLine(700, shows));
  // The offsets cancel out: 40,100 - 40,000 = 100 and 80,700 - 80,000 = 700 here, and on the next
  // page 52,117 - 52,017 = 100 and 33,617 - 32,917 = 700.
  AddPage("q 1 0 0 1 -40000 -80000 cm BT /F 20 Tf 40100 80700 Td " + shows + " ET Q");
  AddPage("BT /F 20 Tf 1 0 0 1 -52017 33617 Tm 52117 -32917 Td " + shows + " ET");
  const PageText near = Read(0);
  EXPECT_EQ(near.text, U"abcd");
  for (const int32_t page : {1, 2}) EXPECT_EQ(Read(page).text, near.text) << page;
}

TEST_F(TextExtraction, FollowsTheFontThroughGraphicsStates) {
  // Code 6F, o, is 0E past 61 and so reads as 4F, O. Capitals thus show that the font came from
  // /G, and small letters that Q brought /F back.
  const test::PdfRef capitals = test::AddTextFont(pdf, "1 beginbfrange <61> <7A> <0041> endbfrange");
  AddPage("/F 20 Tf q /G gs BT (one) Tj ET Q /Missing cs BT (two) Tj ET", "",
          "/ExtGState << /G << /Font [" + capitals + " 12] >> >>");
  const PageText page = Read(0);
  EXPECT_EQ(page.text, U"ONEtwo");
  EXPECT_EQ(page.error, std::nullopt);
}

// A missing font or a damaged font dictionary costs only the text shown in it. The next test has a
// number in place of the dictionary, and there the page does report an error.
TEST_F(TextExtraction, ReadsOnAfterAFontThatCannotBeMade) {
  AddPage("BT /Missing 20 Tf 100 750 Td (lost) Tj ET " +
              TextLine(700, "(one) Tj /Bad 20 Tf (lost) Tj /F 20 Tf (two) Tj"),
          "/Bad << /Subtype /TrueType /BaseFont 5 >>");
  const PageText page = Read(0);
  EXPECT_EQ(page.text, U"onetwo");
  EXPECT_EQ(page.error, std::nullopt);
}

TEST_F(TextExtraction, RaisesTheFaultOfAPageAfterItsText) {
  AddPage(TextLine(700, "(ab) Tj /N 9 Tf (c) Tj"), "/N 5");
  const PageText page = Read(0);
  // The reader writes into the result as it goes, so the text before the fault outlives the error.
  EXPECT_EQ(page.text, U"ab");
  EXPECT_EQ(page.error, ErrorRecord(RuntimeCode::Malformed));
}

TEST_F(TextExtraction, RefusesAGlyphOfMoreCharactersThanAPositionCounts) {
  std::string ligatures;
  // 85 ligatures of three letters make 255 characters, which is still allowed for a. The x added
  // for b makes 256, and b then delivers none of them.
  for (int i = 0; i < 85; ++i) ligatures += "FB03";
  const test::PdfRef wordy =
      test::AddTextFont(pdf, "2 beginbfchar <61> <" + ligatures + "> <62> <" + ligatures + "0078> endbfchar");
  AddPage("BT /W 9 Tf (ab) Tj ET", "/W " + wordy);
  const PageText page = Read(0);
  EXPECT_EQ(page.text.size(), 255u);
  EXPECT_EQ(page.error, ErrorRecord(RuntimeCode::OperationFailed));
}

}  // namespace
}  // namespace qv::pdf::textextract
