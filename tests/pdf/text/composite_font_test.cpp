/*
 * Builds composite fonts from dictionary text and checks their widths, vertical metrics, glyph
 * numbers and drawn pictures. A font here takes its glyphs from an embedded program, from a file
 * installed in a temporary program folder or from the device, which DeviceFonts plays and which
 * records what it was asked for. Tests change `device` and the folder between calls, so the order
 * of Install, `present` and Font is part of what they check. The later tests cover damaged
 * dictionaries, two fibers that want one font, and failing allocations.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include "fonts/standard_fonts.h"
#include "pdf/text/cid_range_table.h"
#include "pdf/text/font_fixture.h"

namespace qv::pdf::text {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

/// A device that has a font for every charset, or for none.
class DeviceFonts final : public platform::SystemFonts {
 public:
  // Notes the face, then gives the same answer for every charset, so a test switches the whole
  // device off through `present`.
  bool CoversCharset(const platform::FontRequest& request) override {
    last_face = request.face;
    return present;
  }
  // Gives no cell, so characters of this device come out blank; the recorded face and character
  // show that the request arrived.
  std::optional<platform::CharacterCell> Measure(const platform::FontRequest& request,
                                                 char16_t character) override {
    last_face = request.face;
    last_character = character;
    return {};
  }
  bool Draw(const platform::FontRequest&, char16_t, const platform::CoverageSurface&, int32_t,
            int32_t) override {
    return false;
  }

  bool present = true;
  // A view and not a copy: the name must still be alive when a test compares it.
  std::string_view last_face;
  char16_t last_character = 0;
};

// Gives each test its own fake device and program folder on top of the document builder.
class CompositeFont : public FontFixture {
 protected:
  CompositeFont() {
    ctx.Host().system_fonts = &device;
    // Appending an empty path leaves a separator at the end of the folder name. Nothing is created
    // on disk until Install.
    ctx.Host().program_folder = (folder_ / "").u16string();
  }
  // Removing a folder that was never made is not an error, so tests without Install need no
  // special case.
  ~CompositeFont() override { std::filesystem::remove_all(folder_); }

  // Writes the same CID-keyed program under whatever name is given. The stream is a temporary and
  // closes at the end of its statement, so the file is complete when the caller looks for it.
  void Install(const std::string& name) {
    std::filesystem::create_directories(folder_ / "Resources/CIDFont");
    std::ofstream(folder_ / "Resources/CIDFont" / (name + ".otf")) << ReadProgram("seed.otf");
  }

  PDFFontRef Embedded(const std::string& encoding, const std::string& descendant) {
    return Font(Composite(encoding, "Identity", descendant, EmbedCIDKeyed()));
  }

  DeviceFonts device;

 private:
  // The process id keeps test processes that run side by side out of each other's folders.
  std::filesystem::path folder_ = testing::TempDir() + "composite_font_" + std::to_string(getpid());
};

TEST_F(CompositeFont, WidthsComeFromListsAndRanges) {
  // CIDs 1 and 2 come from the list, and 5 to 7 from a range in which the later entry for 6 wins.
  // CIDs 3 and 8 fall back to DW. The end of -1 acts as an open one, so 0xFFFF gets 300.
  const PDFFontRef font = Embedded("/Identity-H", "/DW 900 /W [1 [500 600] 5 7 700 6 [100] 9 -1 300]");
  EXPECT_THAT(Widths(*font, "\0\1\0\2\0\3\0\5\0\6\0\7\0\10\xFF\xFF"sv),
              ElementsAre(500, 600, 900, 700, 100, 700, 900, 300));
  EXPECT_EQ(Walk(*font, "\0\1"sv)[0].w0 * 10 * 100, 500_fx);
  // The code is 0x0020 in two bytes; only a single byte 32 is a word space.
  EXPECT_FALSE(Walk(*font, "\0 "sv)[0].is_word_space);
  // The last range runs past 65,000 CIDs, so widths kept for each CID would break this bound.
  EXPECT_LT(font->Walk().MemorySize(), 1000u);
}

TEST(CIDRangeTable, LaterRangesCoverEarlierOnes) {
  test::TestContext ctx;
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(1);
  for (int round = 0; round < 200; ++round) {
    CIDRangeTable<uint32_t> table(ctx);
    // The plain model to compare with: every range is painted over what is there, and 0 means that
    // no range covers the CID.
    std::array<uint32_t, 40> painted{};
    for (int i = 0; i < 8; ++i) {
      // The largest `last` is 29 + 9 = 38, so the fill ends within the 40 entries and CID 39 is
      // never covered. Values start at 1 to keep 0 free for "none". Only three values are used, so
      // ranges with equal ones often touch or overlap.
      const uint32_t first = random() % 30, last = first + random() % 10, value = 1 + random() % 3;
      table.Add(first, last, value);
      std::fill(&painted[first], &painted[last + 1], value);
    }
    // All ranges are added before the table is sealed, and lookups come after that.
    table.Seal(ctx);
    for (uint32_t cid = 0; cid < painted.size(); ++cid)
      ASSERT_EQ(table.Find(cid) ? *table.Find(cid) : 0, painted[cid]);
  }
}

TEST_F(CompositeFont, VerticalMetricsHaveDefaults) {
  const auto metrics = [&](const std::string& descendant) {
    // The code is CID 2 throughout; the cases differ in what they say about it.
    const GlyphMetrics step = Walk(*Embedded("/Identity-V", descendant), "\0\2"sv)[0];
    return std::tuple(step.w1y, step.vertical_origin.x, step.vertical_origin.y);
  };
  // With no vertical entries the step is -1000, and the origin lies at half the width, 500 / 2 =
  // 250, and at 880.
  EXPECT_EQ(metrics("/W [2 [500]]"), std::tuple(-1_fx, 0.25_fx, 0.88_fx));
  // The list fills one triple, for CID 1, and the 4 left over is ignored. CID 2 therefore takes
  // DW2, with its x at half the default width of 1000.
  EXPECT_EQ(metrics("/DW2 [750 -500] /W2 [1 [1 2 3 4]]"), std::tuple(-0.5_fx, 0.5_fx, 0.75_fx));
  // The second triple of a list that starts at CID 1 belongs to CID 2.
  EXPECT_EQ(metrics("/W2 [1 [1 2 3 -250 125 500]]"), std::tuple(-0.25_fx, 0.125_fx, 0.5_fx));
  // The range form: CID 0 alone, then 1 to 5 with the metrics expected here.
  EXPECT_EQ(metrics("/W2 [0 0 1 2 3 1 5 -250 125 500]"), std::tuple(-0.25_fx, 0.125_fx, 0.5_fx));
}

TEST_F(CompositeFont, CodesBecomeCIDsAndGlyphs) {
  // Five bytes are two whole codes and one cut short. Code 0 and the lone last byte both end at
  // glyph 633 in this collection.
  EXPECT_THAT(Glyphs(*Font(Composite("/Identity-H", "Japan1", "", EmbedCIDKeyed())), "\1\2\0\0\7"sv),
              ElementsAre(0x102, 633, 633));
  // Two bytes make one code, which the predefined CMap turns into CID 1125; the embedded program
  // is keyed by CID.
  EXPECT_THAT(Glyphs(*Embedded("/90ms-RKSJ-H", ""), "\x88\x9F"), ElementsAre(1125));
  // The map has two bytes for each CID: "ab" for 0 and "cd" = 0x6364 for 1. For CID 2 only half an
  // entry is left, which gives glyph 0.
  EXPECT_THAT(
      Glyphs(*Embedded("/Identity-H", "/Subtype /CIDFontType2 /CIDToGIDMap " + pdf.AddStream("", "abcde")),
             "\0\1\0\2"sv),
      ElementsAre(0x6364, 0));

  const auto mapped = [&](const std::string& subtype, const std::string& program) {
    // Sends CID 1 to glyph 3 and CID 2 to glyph 1.
    const std::string map = pdf.AddStream("", "\0\0\0\3\0\1"sv).Text();
    return Glyphs(
        *Font(Composite("/Identity-H", "Identity", "/Subtype " + subtype + " /CIDToGIDMap " + map, program)),
        "\0\1\0\2"sv);
  };
  // A program without CIDs of its own follows the map under either subtype. The CID-keyed one
  // ignores it, and the CIDs 1 and 2 stay.
  EXPECT_THAT(mapped("/CIDFontType0", EmbedNameKeyed()), ElementsAre(3, 1));
  EXPECT_THAT(mapped("/CIDFontType2", EmbedNameKeyed()), ElementsAre(3, 1));
  EXPECT_THAT(mapped("/CIDFontType0", EmbedCIDKeyed()), ElementsAre(1, 2));

  // An embedded CMap may be vertical and have one-byte codes, so a plain space counts as a word
  // space here.
  const PDFFontRef font = Embedded(
      pdf.AddStream("", "/WMode 1 def 1 begincidchar <20> 3 endcidchar 1 beginbfchar <41> <0102> endbfchar")
          .Text(),
      "");
  EXPECT_TRUE(font->Walk().IsVertical() && Walk(*font, " ")[0].is_word_space);
  data_io::ByteSpan several_cids = store::AsBytes("A");
  // The target of <41> is two bytes long. The font still opens and draws other codes; the error
  // comes only when the walk reaches this one.
  EXPECT_EQ(Try(ctx, [&] { font->Walk().NextGlyph(ctx, several_cids); }), RuntimeCode::Malformed);
}

TEST_F(CompositeFont, TheDevicesFontIsAskedForCharacters) {
  // With no program embedded, glyph numbers are Unicode characters. The literal is split because
  // "A" would otherwise be read as another digit of the hex escape.
  EXPECT_THAT(Glyphs(*Font(Composite("/90ms-RKSJ-H", "Japan1")),
                     "\x88\x9F"
                     "A"),
              ElementsAre(0x4E9C, 'A'));
  EXPECT_EQ(device.last_face, "MS Gothic");
  // Flags 34 is Serif (2) plus Nonsymbolic (32).
  EXPECT_THAT(Glyphs(*Font(Composite("/GBK-EUC-H", "GB1", "", "/Flags 34")), "\xB0\xA1"),
              ElementsAre(0x554A));
  EXPECT_EQ(device.last_face, "SimSun");
}

TEST_F(CompositeFont, InstalledFontsAreSharedAndServeAsDefaults) {
  // Each call opens a new document, so equal programs below are shared across documents and not
  // merely within one font cache.
  const auto program = [&](const std::string& descendant, const std::string& descriptor = "") {
    return Font(Composite("/Identity-H", "Japan1", descendant, descriptor))->GetFontProgram();
  };
  Install("TalvenGothic-Medium");
  // The BaseFont given here precedes the usual /Any and so names the installed file.
  const SharedRef<fonts::Font> gothic = program("/BaseFont /TalvenGothic-Medium");
  EXPECT_TRUE(gothic->IsOutlineFont());
  // While the device covers the charset, a font whose name is not installed goes to the device and
  // not to the installed file.
  EXPECT_FALSE(program("")->IsOutlineFont());

  device.present = false;
  // Without the device an installed font stands in, even a Gothic for a serif request as long as
  // no Mincho is there.
  EXPECT_EQ(program("", "/Flags 34"), gothic);
  Install("TalvenMincho-Regular");
  // The Mincho was installed after the previous request, so the earlier miss must not be
  // remembered. Requests without the serif flag keep the Gothic.
  EXPECT_NE(program("", "/Flags 34"), gothic);
  EXPECT_EQ(program(""), gothic);
}

TEST_F(CompositeFont, FontDictionariesWithoutPrivateDrawAsWithIt) {
  const auto picture = [&](const std::string& program) {
    const PDFFontRef font =
        Font(Composite("/Identity-H", "Identity", "", Embed("FontFile3", ReadProgram(program))));
    // The octal escape makes this CID 9.
    return Picture(*font, "\0\11"sv);
  };
  const std::vector<uint8_t> with_private = picture("seed.otf");
  // Rules out an empty or blank picture, with which the next comparison would hold for nothing.
  EXPECT_NE(with_private, std::vector<uint8_t>(with_private.size()));
  EXPECT_EQ(picture("seed_no_private.otf"), with_private);
}

TEST_F(CompositeFont, CollectionsGiveTheFaceThatTheDescendantNames) {
  const auto picture = [&](const std::string& name, const std::string& program) {
    const PDFFontRef font =
        Font(Composite("/Identity-H", "Identity", "/Subtype /CIDFontType2 /BaseFont /" + name,
                       Embed("FontFile2", ReadProgram(program))));
    return Picture(*font, "\0\3"sv);
  };
  // The subset tag before the plus sign is dropped before the face is looked up. The single font
  // is used whatever its name.
  EXPECT_EQ(picture("ABCDEF+DejaVuSerif", "seed.ttc"), picture("Any", "seed.ttf"));
  EXPECT_NE(picture("DejaVuSans", "seed.ttc"), picture("Any", "seed.ttf"));
}

TEST_F(CompositeFont, FontsWithoutGlyphsAreUnusable) {
  // Lands beside the CIDFont folder and not in it. The BaseFont /..#2Fx below spells the same
  // path, and must not reach the file although it exists.
  Install("../x");
  const std::string lost = Embed("FontFile2", "junk");
  // An unreadable program still leaves the collection, whose characters the device can draw.
  EXPECT_TRUE(Font(Composite("/Identity-H", "Japan1", "", lost))->IsUsable());
  // Here no way to a character is left: a lost TrueType program under Identity-H, an encoding of
  // another collection than the font's, Korea1 under Identity-H, and an Identity ordering with no
  // program. FontsKnownByTheirTextAloneAreDrawnByCharacter shows that a ToUnicode map rescues the
  // first of them.
  for (const std::string& entries :
       {Composite("/Identity-H", "Japan1", "/Subtype /CIDFontType2", lost), Composite("/GBK-EUC-H", "Japan1"),
        Composite("/Identity-H", "Korea1"), Composite("/Identity-H", "Identity", "/BaseFont /..#2Fx")}) {
    EXPECT_FALSE(Font(entries)->IsUsable()) << entries;
  }
}

TEST_F(CompositeFont, DamagedDictionariesGiveUnusableFonts) {
  std::vector<std::string> damaged = {Composite("5", "GB1"), "/Subtype /Type0 /DescendantFonts []",
                                      "/Subtype /Type0 /Encoding /Identity-H /DescendantFonts [null]"};
  // These precede the usual entries and so replace them. The arrays stop in the middle of an entry
  // or hold a name in place of a number: `/W [1 2]` is a range without its width, and `/W2 [1 2 3
  // 4]` lacks the last of five numbers.
  for (const char* descendant :
       {"/FontDescriptor 5", "/CIDSystemInfo << /Registry (A) /Ordering (GB1) >>", "/DW 1.5", "/W [1]",
        "/W [1 2]", "/W [1 /a 3]", "/W2 [1 2 3 4]", "/DW2 [1]", "/Subtype /CIDFontType2 /CIDToGIDMap 5"}) {
    damaged.push_back(Composite("/Identity-H", "Identity", descendant, EmbedCIDKeyed()));
  }
  // An embedded CMap that maps nothing, every section of it damaged.
  damaged.push_back(Composite(
      pdf.AddStream("", "1 begincodespacerange <00> <FF> endcodespacerange 1 begincidchar <41> endcidchar").Text(),
      "Identity", "", EmbedCIDKeyed()));
  for (const std::string& entries : damaged) {
    EXPECT_EQ(ErrorOf(entries), RuntimeCode::Malformed) << entries;
    EXPECT_FALSE(Font(entries)->IsUsable()) << entries;
  }
}

TEST_F(CompositeFont, DescendantsThatTheRestMakesGoodAreDrawn) {
  // A CIDFont without a descriptor, or with a BaseFont that is a string, is one of its collection.
  for (const char* descendant : {"/FontDescriptor null", "/BaseFont (Any)"}) {
    const PDFFontRef font = Font(Composite("/90ms-RKSJ-H", "Japan1", descendant));
    ASSERT_TRUE(font->IsUsable()) << descendant;
    EXPECT_THAT(Glyphs(*font, "\x88\x9F"), ElementsAre(0x4E9C));
    EXPECT_EQ(device.last_face, "MS Gothic");
  }
  // An Identity ordering names no collection for the device to serve, so an outline can come only
  // from the file that the string names.
  Install("Named");
  EXPECT_TRUE(Font(Composite("/Identity-H", "Identity", "/BaseFont (Named) /FontDescriptor null"))
                  ->GetFontProgram()
                  ->IsOutlineFont());
}

TEST_F(CompositeFont, FontsKnownByTheirTextAloneAreDrawnByCharacter) {
  // Code 3 stands for two characters and code 4 for none. The leading space lets the entry be
  // appended to those of the Type0 dictionary.
  const std::string to_unicode =
      " /ToUnicode " + pdf.AddStream("",
                                     "1 begincodespacerange <0000> <FFFF> endcodespacerange 3 beginbfchar "
                                     "<0001> <0041> <0002> <4E2D> <0003> <00410042> endbfchar")
                           .Text();
  const std::string lost_truetype = "/Subtype /CIDFontType2 /W [1 [600 1000 500]]";
  for (const std::string& entries :
       {Composite("/Identity-H", "Identity", "/W [1 [600 1000 500]]"),
        Composite("/Identity-H", "Japan1", lost_truetype, Embed("FontFile2", "junk"))}) {
    const PDFFontRef font = Font(entries + to_unicode);
    ASSERT_TRUE(font->IsUsable()) << entries;
    // The first character of "AB" is the one drawn, and a code without text gives 0. The widths
    // still come from W, with 1000 by default for code 4.
    EXPECT_THAT(Glyphs(*font, "\0\1\0\2\0\3\0\4"sv), ElementsAre('A', 0x4E2D, 'A', 0));
    EXPECT_THAT(Widths(*font, "\0\1\0\2\0\3\0\4"sv), ElementsAre(600, 1000, 500, 1000));
  }

  // Latin letters are those of the standard font that the face resembles; the others are the device's.
  const Matrix matrix = Matrix::Scale(40_fx, -40_fx);
  const SharedRef<fonts::Font> program =
      Font(Composite("/Identity-H", "Identity") + to_unicode)->GetFontProgram();
  const SharedRef<fonts::Font> helvetica = fonts::MakeStandardFont(ctx, fonts::StandardFont::Helvetica);
  // The standard font numbers its glyphs by their place in the master names, while `program` takes
  // the character itself as the glyph.
  const auto master_a = static_cast<uint32_t>(std::ranges::find(resources::kMasterGlyphNames, "A") -
                                              resources::kMasterGlyphNames.begin());
  const fonts::GlyphBitmap& drawn = program->GetBitmapCache(matrix)->GetGlyph('A', *program, {}, {});
  const fonts::GlyphBitmap& twin = helvetica->GetBitmapCache(matrix)->GetGlyph(master_a, *helvetica, {}, {});
  // Two empty boxes would also be equal, so the letter must have left a mark.
  EXPECT_FALSE(drawn.Box().IsEmpty());
  EXPECT_EQ(drawn.Box(), twin.Box());
  EXPECT_TRUE(std::ranges::equal(drawn.Coverage(), twin.Coverage()));
  // The device gives no cell, so the bitmap is empty; the two lines after it show that the device
  // was asked.
  EXPECT_TRUE(program->GetBitmapCache(matrix)->GetGlyph(0x4E2D, *program, {}, {}).Box().IsEmpty());
  EXPECT_EQ(device.last_character, 0x4E2D);
  EXPECT_EQ(device.last_face, "Arial");
}

TEST_F(CompositeFont, FibersThatRaceEndWithOneFont) {
  // Opened once, before the fibers start: Fonts() is the cache of the document opened last, and
  // both must use the same one.
  const store::Dictionary dictionary = Open(Composite("/90ms-RKSJ-H", "Japan1"));
  PDFFontRef first, second;
  const ThreadHandle one = test::StartFiber(ctx, [&] { first = FindOrCreatePDFFont(Fonts(), dictionary); });
  // The first fiber must have stopped halfway, or the second would simply find a finished font and
  // there would be no race.
  ASSERT_FALSE(first);
  const ThreadHandle other =
      test::StartFiber(ctx, [&] { second = FindOrCreatePDFFont(Fonts(), dictionary); });
  test::PumpUntilIdle(ctx);
  EXPECT_TRUE(first && first == second);
}

TEST_F(CompositeFont, SurvivesEveryFailedAllocation) {
  // Dictionaries are opened outside the sweep, so that allocations fail only while the font is
  // made. Each is opened just before its use because Fonts() follows the last document. This one
  // joins an embedded CMap, both forms of W, a glyph map and a TrueType program.
  const store::Dictionary font = Open(Composite(
      pdf.AddStream("", "1 begincidchar <2021> 3 endcidchar").Text(), "Identity",
      "/W [5 9 1 1 [2]] /Subtype /CIDFontType2 /CIDToGIDMap " + pdf.AddStream("", "ab"), EmbedTrueType()));
  // The lower bound keeps the test from passing on work that hardly allocates.
  EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), font); }), 10u);
  const store::Dictionary plain_cff =
      Open(Composite("/Identity-H", "Identity", "/CIDToGIDMap " + pdf.AddStream("", "ab"), EmbedNameKeyed()));
  EXPECT_GT(test::SweepAllocations(ctx, [&] { FindOrCreatePDFFont(Fonts(), plain_cff); }), 10u);
  // Drawing too, which reads the programs again. Glyph 3 is a letter, and so is CID 9.
  const auto draw = [&](const store::Dictionary& dictionary, uint32_t glyph) {
    const PDFFontRef font = FindOrCreatePDFFont(Fonts(), dictionary);
    // Memory that runs out while the program is read first leaves the font without it.
    const SharedRef<fonts::Font>& program = font->GetFontProgram();
    // A font may come back without a program here, and then there is nothing to draw.
    if (program)
      program->GetBitmapCache(Matrix::Scale(40_fx, -40_fx))
          ->GetGlyph(glyph, *program, {-40, -80, 80, 40}, {});
  };
  const store::Dictionary no_private =
      Open(Composite("/Identity-H", "Identity", "", Embed("FontFile3", ReadProgram("seed_no_private.otf"))));
  EXPECT_GT(test::SweepAllocations(ctx, [&] { draw(no_private, 9); }), 10u);
  const store::Dictionary collection =
      Open(Composite("/Identity-H", "Identity", "/Subtype /CIDFontType2 /BaseFont /DejaVuSerif",
                     Embed("FontFile2", ReadProgram("seed.ttc"))));
  EXPECT_GT(test::SweepAllocations(ctx, [&] { draw(collection, 3); }), 10u);

  const store::Dictionary by_character =
      Open(Composite("/Identity-H", "Identity") + " /ToUnicode " +
           pdf.AddStream("", "1 beginbfrange <0041> <0042> <0041> endbfrange").Text());
  EXPECT_GT(
      test::SweepAllocations(
          ctx,
          [&] {
            const PDFFontRef made = FindOrCreatePDFFont(Fonts(), by_character);
            fonts::Font& program = *made->GetFontProgram();
            // One character for each source: the letter comes from the standard font, the other
            // goes to the device.
            for (const uint32_t character : {0x41, 0x4E2D}) {
              program.GetBitmapCache(Matrix::Scale(30_fx, -30_fx))->GetGlyph(character, program, {}, {});
            }
          }),
      10u);
}

}  // namespace
}  // namespace qv::pdf::text
