/*
 * Builds simple fonts, Type 1 and TrueType, from dictionary text and checks which widths, glyph
 * names and programs they end up with. Standard and Described write the entries, and the fixture
 * opens them and walks short texts. Much of it is about precedence: listed widths against
 * published ones, Differences against base encodings, embedded programs against substitutes. The
 * glyph count tells the last two apart, as the small test programs have fewer than 20 glyphs and
 * the substitute has 230. The last tests cover typeset fonts and failing allocations.
 */
#include <set>

#include "pdf/text/base_font_name.h"
#include "pdf/text/font_fixture.h"
#include "pdf/text/substitute_descriptor.h"
#include "support/text_font.h"

namespace qv::pdf::text {
namespace {

using testing::ElementsAre;

using SimpleFont = FontFixture;

// The caller's entries come first and so win over the Subtype and BaseFont written here.
std::string Standard(const std::string& name, const std::string& entries = "") {
  return entries + " /Subtype /Type1 /BaseFont /" + name;
}

/// A font that is not standard, with widths for "A" and "B".
std::string Described(const std::string& descriptor, const std::string& entries = "") {
  // What the caller gives precedes the defaults at both levels: an extra /Widths or /LastChar
  // replaces the usual one, and a /Flags in `descriptor` replaces 32. One width is written as a
  // real number on purpose of covering both forms.
  return Standard("Any", entries + " /FirstChar 65 /LastChar 66 /Widths [500 722.0] /FontDescriptor << " +
                             descriptor + " /Flags 32 >>");
}

TEST_F(SimpleFont, StandardFontsHaveThePublishedWidths) {
  Fixed16_16 advance;
  for (const GlyphMetrics& step : Walk(*Font(Standard("Helvetica")), "Hello")) advance += step.w0;
  // 722 + 556 + 222 + 222 + 556 = 2278 thousandths.
  EXPECT_NEAR(advance.ToDouble(), 2.278, 1e-4);

  // The "l" of the regular face is 222 wide, so 278 shows that the style after the comma counts.
  // Code 1 has no character and still gets a width.
  EXPECT_THAT(Widths(*Font(Standard("Arial,Bold")), "l\1"), ElementsAre(278, 278));
  EXPECT_THAT(Widths(*Font(Standard("Times-Italic", "/Encoding /WinAnsiEncoding")), "W\x80"),
              ElementsAre(833, 500));
  EXPECT_THAT(Widths(*Font(Standard("Symbol")), "a\xFE"), ElementsAre(631, 494));
  EXPECT_THAT(Widths(*Font(Standard("ZapfDingbats")), "4l \xFE"), ElementsAre(846, 791, 278, 918));
}

TEST_F(SimpleFont, StandardFontsTakeTheWidthsTheyListOverThePublishedOnes) {
  // The listed widths replace only the codes they reach: in the second case the array ends before
  // "D", which keeps its 722. A LastChar of 300, or no FirstChar and LastChar at all, makes the
  // whole array count for nothing.
  const std::pair<std::string, std::vector<int32_t>> cases[] = {
      {"/FirstChar 66 /LastChar 67 /Widths [1 800]", {667, 1, 800, 722}},
      {"/FirstChar 66 /LastChar 68 /Widths [1 800]", {667, 1, 800, 722}},
      {"/FirstChar 66 /LastChar 300 /Widths [1 800]", {667, 667, 722, 722}},
      {"/Widths [1 800]", {667, 667, 722, 722}},
  };
  for (const auto& [entries, widths] : cases) {
    const PDFFontRef font = Font(Standard("Helvetica", entries));
    EXPECT_TRUE(font->IsUsable()) << entries;
    EXPECT_EQ(Widths(*font, "ABCD"), widths) << entries;
  }
  // Once the descriptor has a MissingWidth, "B" takes that and not the 600 that Courier publishes.
  EXPECT_THAT(Widths(*Font(Standard("Courier",
                                    "/FirstChar 65 /LastChar 65 /Widths [1] /FontDescriptor "
                                    "<< /Flags 33 /MissingWidth 300 >>")),
                     "AB"),
              ElementsAre(1, 300));
}

// The codes past the end of a Widths array that stops short take MissingWidth, or with none the program's own
// advance; the font is kept.
TEST_F(SimpleFont, AShortWidthsArrayLeavesOnlyTheCodesPastItsEnd) {
  // The array holds the width of "A" alone. "B" lies past its end, and "@" and "C" lie outside
  // FirstChar to LastChar; all three get 250.
  EXPECT_THAT(Widths(*Font(Described("/MissingWidth 250", "/Widths [1]")), "@ABC"),
              ElementsAre(250, 1, 250, 250));
  // With no MissingWidth and no embedded program, there is nothing left but 0.
  EXPECT_THAT(Widths(*Font(Described("", "/Widths []")), "AB"), ElementsAre(0, 0));
  const std::string truetype = "/Subtype /TrueType /BaseFont /Any /FirstChar 65 /LastChar 103 /Widths [700] ";
  const std::string embedded = Embed("FontFile2", ReadProgram("seed.ttf"));
  const PDFFontRef font = Font(truetype + "/FontDescriptor << /Flags 32" + embedded + ">>");
  EXPECT_TRUE(font->IsUsable());
  // The 596 and 640 are the program's own advances; a MissingWidth takes their place in the next
  // check.
  EXPECT_THAT(Widths(*font, "Aag"), ElementsAre(700, 596, 640));
  EXPECT_THAT(
      Widths(*Font(truetype + "/FontDescriptor << /Flags 32 /MissingWidth 300" + embedded + ">>"), "Aag"),
      ElementsAre(700, 300, 300));
}

TEST_F(SimpleFont, ListedWidthsAreExactThousandths) {
  const PDFFontRef font = Font(Described("/MissingWidth 250"));
  EXPECT_THAT(Widths(*font, "@ABC"), ElementsAre(250, 500, 722, 250));
  // Scaling back up must give 500 with no rounding error.
  EXPECT_EQ(Walk(*font, "A")[0].w0 * 10 * 100, 500_fx);
  // Code 32 lies outside the listed range and is a word space all the same.
  EXPECT_TRUE(Walk(*font, " ")[0].is_word_space);
  EXPECT_FALSE(Walk(*font, "A")[0].is_word_space);
}

TEST_F(SimpleFont, ProgramsInCollectionsOrMappedOnTheUnicodePlatformAreDrawn) {
  const auto picture = [&](const std::string& base_font, const std::string& program) {
    const PDFFontRef font = Font("/Subtype /TrueType /BaseFont /" + base_font +
                                 " /FirstChar 65 /LastChar 65 /Widths [700] /FontDescriptor << /Flags 32" +
                                 Embed("FontFile2", ReadProgram(program)) + ">>");
    return Picture(*font, "A");
  };
  const std::vector<uint8_t> serif = picture("DejaVuSerif", "seed.ttf");
  const std::vector<uint8_t> sans = picture("DejaVuSans", "seed.ttc");
  // The two faces must differ, or the comparisons below could not tell which one was chosen.
  EXPECT_NE(serif, sans);
  // A tag of six capitals and a style after a comma are left out of the search for the face. A
  // file with a single font is used whatever the name.
  const std::pair<std::string, std::string> serif_cases[] = {
      {"ABCDEF+DejaVuSerif", "seed.ttc"}, {"DejaVuSerif,Bold", "seed.ttc"}, {"Other", "seed_unicode.ttf"}};
  for (const auto& [base_font, program] : serif_cases)
    EXPECT_EQ(picture(base_font, program), serif) << base_font;
  // Names that match no face get the sans one: a tag in small letters is no tag, and "DejaVu" is
  // only the start of a name.
  for (const std::string base_font : {"Other", "abcdef+DejaVuSerif", "DejaVu"})
    EXPECT_EQ(picture(base_font, "seed.ttc"), sans) << base_font;
}

TEST_F(SimpleFont, EncodingsChooseGlyphsByName) {
  // In the last case /unknown takes code 39 and has no glyph. After 255 /a, the /b would fall on
  // 256 and is dropped, as are the names at negative codes and those at 2147483647 and beyond,
  // where counting on must not overflow. Code 0xE9 keeps its Oslash.
  const std::pair<std::string, std::string> cases[] = {
      {"null", "quoteright .notdef Oslash"},
      {"/PDFDocEncoding", "quotesingle Euro eacute"},
      {"<< /BaseEncoding /MacRomanEncoding /Differences [128 /fi] >>", "quotesingle fi Egrave"},
      {"<< /Differences [39 /unknown 255 /a /b -9999 /c -1 /d /e 2147483647 /f /g] >>",
       ".notdef .notdef Oslash"}};
  for (const auto& [encoding, names] : cases) {
    EXPECT_EQ(GlyphNames(*Font(Standard("Times-Roman", "/Encoding " + encoding)), "'\x80\xE9"), names)
        << encoding;
  }
  EXPECT_EQ(GlyphNames(*Font(Standard("Symbol")), "a\xE5"), "alpha summation");
  EXPECT_EQ(GlyphNames(*Font(Standard("ZapfDingbats")), "4l\xFE"), "a20 a71 a191");
  // Differences are laid over the font's own encoding: "4" is code 52, and a21 replaces the a20
  // seen above.
  EXPECT_EQ(GlyphNames(*Font(Standard("ZapfDingbats", "/Encoding << /Differences [52 /a21] >>")), "4"),
            "a21");
}

TEST_F(SimpleFont, TrueTypeFollowsItsBaseEncodingAndDifferences) {
  const auto names = [&](const std::string& encoding, std::string_view text) {
    return GlyphNames(*Font(Described(EmbedTrueType(), "/Encoding " + encoding)), text);
  };
  EXPECT_EQ(names("/MacRomanEncoding", "A\x8E"), "A eacute");
  EXPECT_EQ(names("<< /BaseEncoding /WinAnsiEncoding >>", "A\xE9"), "A eacute");
  // The name at -5 is dropped and "A" becomes g. Unlike in the standard Type 1 font above, an
  // unknown name leaves the code to the base encoding, so "a" stays.
  EXPECT_EQ(names("<< /BaseEncoding /WinAnsiEncoding /Differences [-5 /a 65 /g 97 /unknown] >>", "Aa"),
            "g a");
}

TEST_F(SimpleFont, EmbeddedStandardFontsGetTheirWidthsByName) {
  for (const std::string& file : {EmbedNameKeyed(), EmbedTrueType()}) {
    const PDFFontRef font = Font(
        Standard("Times-Roman", "/Encoding /WinAnsiEncoding /FontDescriptor << /Flags 32" + file + ">>"));
    // Proves that the embedded program is in use and not a substitute.
    EXPECT_LT(font->GetFontProgram()->GetGlyphCount(), 20u);
    EXPECT_EQ(GlyphNames(*font, "Ag\xBD"), "A g onehalf");
    // These are the widths of Times-Roman. The TrueType program's own advance for "g" is 640, so
    // 500 cannot come from it.
    EXPECT_THAT(Widths(*font, "Ag\xBD"), ElementsAre(722, 500, 750));
  }
}

TEST_F(SimpleFont, TrueTypeDifferencesFindGlyphsByCharacterWhereNotByName) {
  // The same program without glyph names: its 'post' table of version 3.
  std::string unnamed = ReadProgram("seed.ttf");
  const size_t record = unnamed.find("post");
  // The directory has a 12-byte header and 16 bytes for each table; a match further on would be a
  // chance one in the data.
  ASSERT_LT(record, 12u + 16 * 32);
  size_t post = 0;
  // Bytes 8 to 11 of a directory record hold the table's offset, highest byte first. The cast
  // keeps bytes above 0x7F from being extended with their sign.
  for (size_t i = 8; i < 12; ++i) post = post << 8 | static_cast<uint8_t>(unnamed[record + i]);
  // The length is given because the text contains zero bytes.
  unnamed.replace(post, 4, std::string("\0\3\0\0", 4));

  const std::string truetype = "/Subtype /TrueType";
  const std::vector<uint32_t> expected =
      Glyphs(*Font(Described(EmbedTrueType(), truetype + " /Encoding /WinAnsiEncoding")), "Aag% \xBD\xE9");
  // All seven glyphs differ, so no mix-up among them can go unnoticed below.
  ASSERT_EQ(std::set(expected.begin(), expected.end()).size(), expected.size());
  for (const std::string& program : {EmbedTrueType(), Embed("FontFile2", unnamed)}) {
    // Codes 1 to 7 name the characters of the text above in the same order, by plain names, by the
    // uni and u forms and by an alternative name for the space. Code 8 gets a name that stands for
    // no character.
    const std::string encoding =
        " /Encoding << /Differences [1 /A /uni0061 /u0067 /percent /spacehackarabic /uni00BD /u00E9 "
        "/Whatever] >>";
    const PDFFontRef font = Font(Described(program, truetype + encoding));
    EXPECT_EQ(Glyphs(*font, "\1\2\3\4\5\6\7"), expected);
    // A name that gives no character leaves the code to the cmap.
    EXPECT_EQ(Glyphs(*font, "\10"), Glyphs(*Font(Described(program, truetype)), "\10"));
  }
}

TEST_F(SimpleFont, UnreadableProgramsGiveWayToTheNextOrToASubstitute) {
  const std::string type1 = Embed("FontFile", "%!FontType1-1.1: Any");
  // The FontFile cannot be read, so the FontFile3 after it is tried; its small glyph count shows
  // that it was taken.
  EXPECT_LT(Font(Described(type1 + EmbedNameKeyed()))->GetFontProgram()->GetGlyphCount(), 20u);
  EXPECT_EQ(Font(Described(type1 + Embed("FontFile3", "\1junk")))->GetFontProgram()->GetGlyphCount(), 230u);
  // The cmap is read only once the encoding is known, and this one lies beyond the end of the file.
  std::string truetype = ReadProgram("seed.ttf");
  // The offset starts 8 bytes into the record, so this sets its second-highest byte and moves the
  // table to at least 0x7F0000, over eight million bytes in.
  truetype[truetype.find("cmap") + 9] = 0x7F;
  EXPECT_EQ(Font(Described(Embed("FontFile2", truetype)))->GetFontProgram()->GetGlyphCount(), 230u);
  // A symbolic font that has an Encoding is still usable through a substitute.
  EXPECT_TRUE(Font(Described("/Flags 4", "/Encoding /WinAnsiEncoding"))->IsUsable());
}

TEST_F(SimpleFont, SubstitutesAreNotFittedToPlaceholders) {
  const auto stem_and_x_height = [&](const std::string& entries) {
    const fonts::FontDescriptor descriptor = ReadSubstituteDescriptor(Open("/Flags 32 " + entries));
    return std::array{descriptor.stem_v, descriptor.x_height};
  };
  // A StemV of a tenth of AvgWidth (441 / 10 = 44) together with an XHeight of 250 is taken for
  // filler, and both are dropped.
  EXPECT_THAT(stem_and_x_height("/AvgWidth 441 /StemV 44 /XHeight 250 /FontWeight 400"), ElementsAre(0, 0));
  // The same pattern, but a FontWeight of 700 leaves a bold stem of 140 in place of none.
  EXPECT_THAT(stem_and_x_height("/AvgWidth 479 /StemV 47 /XHeight 250 /FontWeight 700"), ElementsAre(140, 0));
  // With another XHeight the pattern is broken, and both values stand.
  EXPECT_THAT(stem_and_x_height("/AvgWidth 441 /StemV 44 /XHeight 500"), ElementsAre(44, 500));
  // Without a numeric AvgWidth there is nothing to compare with, so the 250 is kept. The missing
  // StemV reads as 130.
  EXPECT_THAT(stem_and_x_height("/AvgWidth /Odd /XHeight 250"), ElementsAre(130, 250));
}

TEST_F(SimpleFont, FontsWithoutGlyphsAreCachedAsUnusable) {
  // A symbolic font without a program needs names for its codes, and empty Differences give none.
  // A CID-keyed program does not serve a simple font.
  for (const std::string& entries :
       {Described("/Flags 4"), Described("/Flags 4", "/Encoding << /Differences [] >>"),
        Described(EmbedCIDKeyed())}) {
    const store::Dictionary dictionary = Open(entries);
    const PDFFontRef font = FindOrCreatePDFFont(Fonts(), dictionary);
    EXPECT_FALSE(font->IsUsable() || font->DrawsGlyphsDirectly()) << entries;
    // The same object comes back, so a font that failed is not built again at each use.
    EXPECT_EQ(FindOrCreatePDFFont(Fonts(), dictionary), font);
  }
}

TEST_F(SimpleFont, DamagedDictionariesAreRefusedAndCachedAsUnusable) {
  // For a font that is not standard, codes outside 0 to 255 and a LastChar below FirstChar are
  // errors, where a standard font merely ignores its Widths. An embedded name-keyed program
  // without Widths is refused too.
  for (const std::string& entries :
       {std::string("/Subtype /Type1"), Standard("Courier", "/Encoding 5"),
        Standard("Courier", "/Encoding << /Differences [/a] >>"),
        Standard("Courier", "/Encoding << /Differences [1 (a)] >>"),
        Standard("Courier", "/FontDescriptor << /FontFile2 1 >>"), Described("", "/FirstChar -1"),
        Described("", "/LastChar 256"), Described("", "/LastChar 64"),
        Described(EmbedNameKeyed(), "/Widths null"), std::string("/Subtype /TrueType /BaseFont 5")}) {
    EXPECT_EQ(ErrorOf(entries), RuntimeCode::Malformed) << entries;
    const store::Dictionary dictionary = Open(entries);
    const PDFFontRef font = FindOrCreatePDFFont(Fonts(), dictionary);
    EXPECT_FALSE(font->IsUsable() || font->DrawsGlyphsDirectly()) << entries;
    EXPECT_EQ(FindOrCreatePDFFont(Fonts(), dictionary), font);
  }
  // Not a font in its own right: not a damaged one either.
  const std::string descendant = "/Subtype /CIDFontType2";
  EXPECT_EQ(ErrorOf(descendant), RuntimeCode::Unsupported);
  // Only Malformed becomes an unusable font; other errors pass through the cache to the caller.
  EXPECT_EQ(Try(ctx, [&] { Font(descendant); }), RuntimeCode::Unsupported);
}

TEST_F(SimpleFont, DictionariesThatTheRestMakesGoodAreDrawn) {
  const std::string a_to_b = " /FirstChar 65 /LastChar 66 /Widths [684 700]";
  const std::pair<std::string, std::vector<int32_t>> cases[] = {
      // A BaseFont that is a string, and a descriptor without Flags: the standard font of the name.
      {"/Subtype /TrueType /BaseFont (Arial)", {667, 667}},
      {Standard("Courier", "/FontDescriptor << >>"), {600, 600}},
      // No descriptor: the standard font that the name suggests, or a substitute fitted to the Widths.
      {"/Subtype /TrueType /BaseFont /Arial-BoldMT", {722, 722}},
      {"/Subtype /Type1 /BaseFont /ABCDEF+TimesNewRomanPS-ItalicMT", {611, 611}},
      {"/Subtype /TrueType /BaseFont /Verdana" + a_to_b, {684, 700}},
      {"/Subtype /TrueType /BaseFont /Verdana /FontDescriptor << /StemV 80 >>" + a_to_b, {684, 700}},
      // An embedded TrueType program that is not standard and has no Widths: its own advances.
      {"/Subtype /TrueType /BaseFont /Serif /FontDescriptor << /Flags 32" + EmbedTrueType() + ">>",
       {722, 596}},
      // A symbolic font without an Encoding, named for a Latin face: read by StandardEncoding.
      {"/Subtype /TrueType /BaseFont /Arial-ItalicMT /FontDescriptor << /Flags 4 >>" + a_to_b, {684, 700}},
  };
  for (const auto& [entries, widths] : cases) {
    const PDFFontRef font = Font(entries);
    ASSERT_TRUE(font->IsUsable()) << entries;
    // The entry with "Serif" in it embeds the tiny program, which is checked with "a" in place of
    // "B" and has no quote. The choice is made by searching the text, so no other entry may
    // contain that word.
    EXPECT_THAT(Widths(*font, entries.find("Serif") == std::string::npos ? "AB" : "Aa"), widths) << entries;
    EXPECT_EQ(GlyphNames(*font, "A'"),
              entries.find("Serif") == std::string::npos ? "A quoteright" : "A .notdef")
        << entries;
  }
  // What has no Latin name, or is embedded, still needs its Encoding.
  for (const std::string& entries :
       {Described("/Flags 4"), "/Subtype /Type1 /BaseFont /Arial-BoldMT /FontDescriptor << /Flags 4" +
                                   Embed("FontFile", "%!FontType1-1.1: Arial") + ">>" + a_to_b}) {
    EXPECT_FALSE(Font(entries)->IsUsable()) << entries;
  }
}

TEST(BaseFontName, SuggestsAFace) {
  using fonts::StandardFont;
  // Besides the subset tag and the style words, these cover names that point two ways:
  // "MicrosoftSansSerif" is sans although it contains Serif, and "DejaVuSansMono" is Courier
  // although it contains Sans.
  const std::pair<std::string_view, StandardFont> cases[] = {
      {"Verdana", StandardFont::Helvetica},
      {"ABCDEF+Calibri-BoldItalic", StandardFont::HelveticaBoldOblique},
      {"TimesNewRomanPS-BoldMT", StandardFont::TimesBold},
      {"DejaVuSerif-Italic", StandardFont::TimesItalic},
      {"MicrosoftSansSerif", StandardFont::Helvetica},
      {"CourierNewPS-ObliqueMT", StandardFont::CourierOblique},
      {"DejaVuSansMono-Bold", StandardFont::CourierBold},
  };
  for (const auto& [name, standard] : cases) EXPECT_EQ(GuessStandardFont(name), standard) << name;
  // Spaces, commas and underscores in a name do not hide the face.
  for (const std::string_view name : {"Arial-ItalicMT", "ABCDEF+Times New Roman,Bold", "Calibri", "Segoe_UI"})
    EXPECT_TRUE(IsLatinFaceName(name)) << name;
  // A tag of five letters is not a tag, and the beginning of a known name is not enough.
  for (const std::string_view name : {"Wingdings-Regular", "Symbol", "ABCDEF+MT-Extra", "ABCDE+Arial", "Ari"})
    EXPECT_FALSE(IsLatinFaceName(name)) << name;
}

/// OT1, the encoding of a typesetter's first fonts, in part.
const std::vector<std::string> kTypesetNames = {"11 /ff",  "12 /fi",         "14 /ffi",
                                                "15 /ffl", "39 /quoteright", "65 /A",
                                                "97 /a",   "123 /endash",    "124 /emdash"};

TEST_F(SimpleFont, TypesetFontsAreDrawnByTheSubstituteThroughTheirProgramsEncoding) {
  // The text holds codes 12, 39, 65, 123 and 124. Differences change single codes of the program's
  // encoding, while WinAnsiEncoding as a base replaces it whole, so 123 turns from endash into
  // braceleft. StandardEncoding as a base does not: 123 remains endash.
  const std::pair<std::string, std::string> cases[] = {
      {"", "fi quoteright A endash emdash"},
      {"/Encoding << /Differences [65 /B] >>", "fi quoteright B endash emdash"},
      {"/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [12 /fl] >>",
       "fl quotesingle A braceleft bar"},
      {"/Encoding << /BaseEncoding /StandardEncoding /Differences [65 /B] >>",
       "fi quoteright B endash emdash"}};
  for (const auto& [encoding, names] : cases) {
    const PDFFontRef font = Font(test::TypesetFont(pdf, kTypesetNames, encoding));
    ASSERT_TRUE(font->IsUsable()) << encoding;
    EXPECT_EQ(GlyphNames(*font, "\x0c'A{|"), names) << encoding;
    EXPECT_THAT(Widths(*font, "\x0c'A"), ElementsAre(500, 500, 500));
  }
  // The ligatures that the masters lack follow their glyphs.
  const uint32_t ff = resources::kMasterGlyphCount;
  // Codes 11, 14 and 15 are ff, ffi and ffl, numbered in that order from the end of the master
  // glyphs.
  EXPECT_THAT(Glyphs(*Font(test::TypesetFont(pdf, kTypesetNames)), "\x0b\x0e\x0f"),
              ElementsAre(ff, ff + 1, ff + 2));
  // Without an encoding in the program, the Differences name what they name.
  EXPECT_EQ(GlyphNames(*Font(test::TypesetFont(pdf, {}, "/Encoding << /Differences [65 /A /B] >>")), "ABC"),
            "A B .notdef");
}

TEST_F(SimpleFont, TypesetFontsWithoutLatinNamesStayUnusable) {
  const std::string cmsy =
      "/Encoding << /Differences [0 /minus /periodcentered 20 /lessequal 49 /infinity /element] >>";
  // Symbols alone, numbered names such as a1, or a space by itself do not make a font Latin,
  // whether the program or the Differences supply them. Damaged Differences spoil even the good
  // names, and the last entry, which is no typeset font, gets no such help.
  for (const std::string& entries :
       {test::TypesetFont(pdf, {}), test::TypesetFont(pdf, {}, cmsy),
        test::TypesetFont(pdf,
                          {"0 /minus", "1 /periodcentered", "20 /lessequal", "49 /infinity", "50 /element"}),
        test::TypesetFont(pdf, {"32 /space", "33 /a1", "34 /a2"}),
        test::TypesetFont(pdf, {"32 /space"}, "/Encoding << /Differences [33 /.notdef] >>"),
        test::TypesetFont(pdf, kTypesetNames, "/Encoding << /Differences [/a] >>"),
        Described("/Flags 4", "/Encoding << /Differences [65 /A /B] >>")}) {
    EXPECT_FALSE(Font(entries)->IsUsable()) << entries.substr(0, 80);
  }
  // Here one letter is enough, although its neighbours are a bullet and a numbered name.
  EXPECT_TRUE(Font(test::TypesetFont(pdf, {"65 /A", "66 /bullet", "67 /a1"}))->IsUsable());
}

TEST_F(SimpleFont, EncodingNamesBeyondThePredefinedStandForTheProgramsOwn) {
  EXPECT_EQ(GlyphNames(*Font(Standard("Courier", "/Encoding /StandardEncoding")), "'`"),
            "quoteright quoteleft");
  // An unknown BaseEncoding is passed over, but the Differences beside it still apply.
  EXPECT_EQ(
      GlyphNames(*Font(Standard("Times-Roman", "/Encoding << /BaseEncoding /Odd /Differences [65 /B] >>")),
                 "'A"),
      "quoteright B");
  EXPECT_EQ(GlyphNames(*Font(Described("", "/Encoding /StandardEncoding")), "'A"), "quoteright A");
  for (const std::string& file : {EmbedNameKeyed(), EmbedTrueType()}) {
    // Naming StandardEncoding must choose the same glyphs as naming no encoding at all.
    EXPECT_EQ(Glyphs(*Font(Described(file, "/Encoding /StandardEncoding")), "ABab"),
              Glyphs(*Font(Described(file)), "ABab"));
  }
}

TEST_F(SimpleFont, SurvivesEveryFailedAllocation) {
  // The three ways to a program: a substitute, an embedded TrueType one and an embedded name-keyed
  // one.
  for (const std::string& descriptor : {std::string(), EmbedTrueType(), EmbedNameKeyed()}) {
    // Opened outside the sweep, so that only making the font meets failures, and right before it,
    // since Fonts() belongs to the document opened last.
    const store::Dictionary font = Open(Described(descriptor, "/Encoding << /Differences [1 /a] >>"));
    EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), font); }), 3u);
  }
  const store::Dictionary typeset =
      Open(test::TypesetFont(pdf, kTypesetNames, "/Encoding << /Differences [1 /a] >>"));
  EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), typeset); }), 3u);
  // Fonts that lack a descriptor or Widths take other paths: a built-in encoding, a name given as
  // a string, and the program's own advances.
  for (const std::string& entries :
       {Standard("ZapfDingbats"), std::string("/Subtype /TrueType /BaseFont (Verdana-Bold)"),
        "/Subtype /TrueType /BaseFont /Serif /FontDescriptor << /Flags 32" + EmbedTrueType() + ">>"}) {
    const store::Dictionary font = Open(entries);
    EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), font); }), 3u) << entries;
  }
  // Choosing a face from a collection and reading a cmap of the Unicode platform allocate on their
  // own.
  for (const char* program : {"seed.ttc", "seed_unicode.ttf"}) {
    const store::Dictionary font = Open(
        "/Subtype /TrueType /BaseFont /ABCDEF+DejaVuSerif /FirstChar 65 /LastChar 65"
        " /Widths [700] /FontDescriptor << /Flags 32" +
        Embed("FontFile2", ReadProgram(program)) + ">>");
    EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), font); }), 3u);
  }
  // One array that is used and one that is ignored, as its LastChar is missing.
  for (const char* widths : {"/FirstChar 66 /LastChar 67 /Widths [1 800]", "/FirstChar 66 /Widths [1]"}) {
    const store::Dictionary standard = Open(Standard("Helvetica", widths));
    EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), standard); }), 3u);
  }
  // FirstChar 65 to LastChar 67 asks for three widths, and the array has two.
  const store::Dictionary damaged = Open(Described("", "/LastChar 67"));
  EXPECT_GE(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), damaged); }), 3u);
}

}  // namespace
}  // namespace qv::pdf::text
