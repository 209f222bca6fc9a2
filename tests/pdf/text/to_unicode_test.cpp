/*
 * Fonts written as dictionary text are opened, turned into a map from codes to characters and
 * applied to a byte string. The tests go through the sources of such a map: the font's own stream,
 * its encoding and glyph names, its program and, for composite fonts, the character collection.
 * Read does the whole path, so a case compares one string of hexadecimal numbers, in which errors
 * and maps that are not valid show as well.
 */
#include "pdf/text/to_unicode.h"

#include "pdf/text/font_fixture.h"
#include "support/mapped_text.h"
#include "support/text_font.h"

namespace qv::pdf::text {
namespace {

class ToUnicode : public FontFixture {
 protected:
  /// See `MappedText`. A "?" follows for a map that is not valid.
  std::string Read(const std::string& entries, std::string_view text) {
    const store::Dictionary font = Open(entries);
    CharCodeMapRef map;
    // The map is set only if building it did not throw, so a failure has to return before the map
    // is dereferenced.
    if (const auto error = Try(ctx, [&] { map = MakeToUnicodeCharCodeMap(Fonts(), font); })) {
      return "error " + std::to_string(error->code);
    }
    return test::MappedText(*map, text) + (map->IsValid() ? "" : "?");
  }
};

// The stream gives 41 two characters, shown in brackets. It leaves out B, which reads as 0
// although WinAnsiEncoding would give 42.
TEST_F(ToUnicode, AStreamComesFirst) {
  const test::PdfRef stream = pdf.AddFlateStream("", "1 beginbfchar <41> <00660069> endbfchar");
  EXPECT_EQ(Read("/Subtype /Type3 /Encoding /WinAnsiEncoding /ToUnicode " + stream, "AB"), "(66 69) 0");
}

TEST_F(ToUnicode, AStreamThatMapsNothingLeavesTheFontToItsEncoding) {
  // The entry <41> has no destination, so the stream adds no mapping, and both letters come from
  // the encoding.
  const test::PdfRef stream =
      pdf.AddFlateStream("", "1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> endbfchar");
  EXPECT_EQ(Read("/Subtype /Type3 /Encoding /WinAnsiEncoding /ToUnicode " + stream, "AB"), "41 42");
}

TEST_F(ToUnicode, TheCodesOfASimpleFontAreBytesWhateverItsStreamDeclares) {
  const auto with = [&](const std::string& mappings) {
    return " /ToUnicode " + pdf.AddStream("",
                                          "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                          "2 beginbfchar " +
                                              mappings + " endbfchar");
  };
  // The keys are two bytes long, yet the Type1 font reads single bytes and matches 41 with <0041>.
  // The x and the space are not in the stream and still read as 78 and 20.
  const std::string wide = with("<0041> <00660069> <0042> <002D>");
  EXPECT_EQ(Read("/Subtype /Type1 /Encoding /WinAnsiEncoding" + wide, "Ax B"), "(66 69) 78 20_ 2d");
  EXPECT_EQ(Read("/Subtype /TrueType" + with("<00> <0393> <41> <0061>"), "xAA"), "0 61 61");
  // A composite font does take two bytes for a code: 00 42 gives 2d, and 78 78 gives 0. The length
  // is passed because the literal begins with a zero byte, where a plain C string would end.
  EXPECT_EQ(Read("/Subtype /Type0" + wide, std::string_view("\0Bxx", 4)), "2d 0");
}

TEST_F(ToUnicode, EncodingsAreReadThroughTheGlyphList) {
  // The text holds the codes 20, 27, 80 and CA. Without a base encoding, 27 reads as the curly
  // quote 2019. A name at -7 touches none of the four codes, while [255 /a /b] fails because /b
  // would fall on 256.
  const std::pair<std::string, std::string> cases[] = {
      {"/WinAnsiEncoding", "20_ 27 20ac ca"},
      {"<< /BaseEncoding /MacRomanEncoding >>", "20_ 27 c4 0"},
      {"/MacExpertEncoding", "20_ b4 0 0"},
      {"<< /Differences [-7 /A 128 /Omega 202 /uni0041] >>", "20_ 2019 2126 0"},
      {"<< /BaseEncoding /WinAnsiEncoding /Differences [39 /zeta] >>", "20_ 3b6 20ac ca"},
      {"<< >>", "20_ 2019 0 2da"},
      {"<< /Differences [255 /a /b] >>", "error 2"},
      {"5", "error 2"}};
  for (const auto& [encoding, characters] : cases) {
    EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /Courier /Encoding " + encoding, " '\x80\xCA"), characters)
        << encoding;
  }
}

TEST_F(ToUnicode, TrueTypeDifferencesAlsoReadTheSpellingsOfCharacters) {
  const std::string differences =
      " /Encoding << /Differences [65 /uni00E9 /u0067 /uniD800 /u1D400 /u0067x /a] >>";
  // The surrogate D800, the five-digit 1D400 and the name with a trailing x give 0. G lies past
  // the last name and keeps its 47.
  EXPECT_EQ(Read("/Subtype /TrueType /BaseFont /Arial" + differences, "ABCDEFG"), "e9 67 0 0 0 61 47");
  EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /Courier" + differences, "ABCDEFG"), "0 0 0 0 0 61 47");
}

TEST_F(ToUnicode, NumberedGlyphNamesReadAsTheirCodesOrCharacters) {
  // The text asks for the codes 65, 66, 12, 39 and 40. Hexadecimal names count only when they
  // equal the code: /x27 is 39, so it reads as 2019 at 39 and as 0 at 40.
  const std::pair<std::string, std::string> cases[] = {
      // As pdfTeX names the glyphs of a bitmap font: by their codes, in the layout of TeX's text fonts.
      {"[65 /a65 /a66 12 /a12 39 /a39 /a40]", "41 42 fb01 2019 28"},
      {"[65 /G41 /c42 12 /c0C 39 /x27 /x27]", "41 42 fb01 2019 0"},
      // A number that is not the code is the character, when it is a printable one.
      {"[65 /g97 /cid98 12 /g0 39 /a65 /g3]", "61 62 0 41 0"},
      // Names of other shapes read as nothing, and a standard name as its character.
      {"[65 /A6x /abcd66 12 /a123456 39 /xx /a1b]", "0 0 0 0 0"},
      {"[65 /u66 /uni0066 12 /Ga 39 /a]", "0 0 0 61 28"}};
  for (const auto& [differences, characters] : cases) {
    EXPECT_EQ(Read("/Subtype /Type3 /Encoding << /Differences " + differences + " >>", "AB\x0C'("),
              characters)
        << differences;
  }
}

TEST_F(ToUnicode, WithoutAnEncodingTheProgramDecides) {
  // The descriptor is left open, so each use adds its flags and the closing brackets.
  const std::string truetype = "/Subtype /TrueType /BaseFont /Arial /FontDescriptor <<" + EmbedTrueType();
  EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /Symbol", "a"), "3b1");
  // The dingbats are the characters that follow the font's codes, or the older ones that Unicode unified.
  EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /ZapfDingbats", "!4l\xA8\xAC\xFE\x80"),
            "2701 2714 25cf 2663 2460 27be 2768");
  // The 4 is code 52, where /a21 replaces the font's own 2714 by 2715.
  EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /ZapfDingbats /Encoding << /Differences [52 /a21] >>", "4 "),
            "2715 20_");
  EXPECT_EQ(Read(truetype + "/Flags 4 >>", "a"), "61");
  // Only the flags differ from the case before, but the map is no longer valid. It still hands
  // back the code, 61, so the number alone does not tell the two apart.
  EXPECT_EQ(Read(truetype + "/Flags 32 >>", "a"), "61?");
  EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /Any /FontDescriptor << /Flags 4 >>", "a"), "61?");
  // A face taken for what its name suggests reads as the standard fonts do.
  EXPECT_EQ(Read("/Subtype /Type1 /BaseFont /Any", "a'"), "61 2019");
  EXPECT_EQ(Read("/Subtype /Type3 /Encoding << >> /CharProcs << >> /FontMatrix [1 0 0 1 0 0] /FirstChar 0 "
                 "/LastChar 0"
                 " /Widths [0]",
                 "a"),
            "61?");
}

TEST_F(ToUnicode, ATypesetFontDrawnByTheSubstituteGivesTheCharactersOfItsNames) {
  const std::vector<std::string> names = {"11 /ff", "12 /fi", "39 /quoteright", "65 /A", "123 /endash"};
  EXPECT_EQ(Read(test::TypesetFont(pdf, names), "\x0b\x0c'A{"), "fb00 fb01 2019 41 2013");
  // /Differences outranks the font's own names: code 65 becomes B, or 42, and the other codes keep
  // theirs.
  EXPECT_EQ(Read(test::TypesetFont(pdf, names, "/Encoding << /Differences [65 /B] >>"), "\x0c'A{"),
            "fb01 2019 42 2013");
  // A font left out has no text to give.
  EXPECT_EQ(Read(test::TypesetFont(pdf, {"0 /minus", "1 /lessequal", "2 /infinity"}), "\x01"), "1?");
}

TEST_F(ToUnicode, CompositeFontsGoThroughTheirCollection) {
  // The bytes 88 9F form one code, while the space and A are single bytes. The space also ends the
  // escape, which would otherwise take in the A as a further digit.
  EXPECT_EQ(Read(Composite("/90ms-RKSJ-H", "Japan1"), "\x88\x9F A"), "4e9c 2002_ 41");
  // With an identity CMap the code is itself the number in the collection, 0465 or 1125, the same
  // character as 88 9F above.
  EXPECT_EQ(Read(Composite("/Identity-V", "Japan1"), "\x04\x65"), "4e9c");
  EXPECT_EQ(Read(Composite("/ETen-B5-H", "CNS1"), "\xA4\x40"), "4e00");
  // This and the next two combinations give no valid map, and the code 61 comes back unchanged.
  EXPECT_EQ(Read(Composite("/Identity-H", "Korea1"), "a"), "61?");
  EXPECT_EQ(Read(Composite("/H", "GB1"), "a"), "61?");
  EXPECT_EQ(Read(Composite(pdf.AddStream("", "").Text(), "GB1"), "a"), "61?");
}

}  // namespace
}  // namespace qv::pdf::text
