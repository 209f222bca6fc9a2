/*
 * Parses short CMap sources, sound and damaged, and compares what they make of a text, spelled in
 * hexadecimal by MappedText, with an expected string. ExpectMappings does so twice for a case:
 * with the map from Parse, and with the image that Compiled writes from that map and reads back,
 * so both readers must agree. The other tests look at the writing mode, at errors and at failed
 * allocations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pdf/cmap/cmap_char_code_map.h"
#include "pdf/cmap/compiled/compiled_cmaps.h"
#include "runtime/new.h"
#include "support/mapped_text.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::cmap {
namespace {

using namespace std::string_view_literals;
using test::MappedText;

SharedRef<CMapCharCodeMap> Parse(AppContext& ctx, std::string_view source, CMapMode mode = CMapMode::CID) {
  return New<CMapCharCodeMap>(ctx, New<data_io::DataStoreStream>(ctx, test::MakeMemoryFile(ctx, source, 7)),
                              mode);
}

/// The map as the program carries its built-in ones: compiled into an image, and read where that lies.
struct Compiled {
  // The image is read in place, so pool and words must be complete before the map is made, as
  // words may move while it grows, and must outlive it. Declared last, read is destroyed first.
  Compiled(AppContext& ctx, const CMapCharCodeMap& map) : pool(ctx) {
    map.WriteImage([&](CodeMap::Values node) { return pool.Add(node); },
                   [&](CodeMap::Values part) { words.insert(words.end(), part.begin(), part.end()); });
    read = New<CompiledCMap>(ctx, pool.View(), words);
  }

  CodeMap::PoolBuilder pool;
  std::vector<uint32_t> words;
  SharedRef<CompiledCMap> read;
};

struct Case {
  std::string_view cmap;
  std::string_view text;
  std::string_view expected;
};

/// The map that each case parses, and its compiled image, map the text as expected.
void ExpectMappings(CMapMode mode, std::initializer_list<Case> cases) {
  test::TestContext ctx;
  for (const Case& c : cases) {
    const SharedRef<CMapCharCodeMap> map = Parse(ctx, c.cmap, mode);
    EXPECT_EQ(MappedText(*map, c.text), c.expected) << c.cmap;
    EXPECT_EQ(MappedText(*Compiled(ctx, *map).read, c.text), c.expected) << "compiled: " << c.cmap;
  }
}

constexpr std::string_view kToUnicode = R"(
    /CIDInit /ProcSet findresource begin 12 dict begin begincmap
    /CIDSystemInfo << /Registry (Any) /Ordering (UCS) /Supplement 0 >> def % a comment
    /CMapName /Any def /CMapType 2 def
    1 begincodespacerange <00> <FF> endcodespacerange
    2 beginbfchar <01> <00660069> <02> <D835DC00> endbfchar
    3 beginbfrange <20> <22> <0041> <30> <31> <D835DCFF> <40> <43> [<0058> <00660066> 7 <0059>] endbfrange
    endcmap CMapName currentdict /CMap defineresource pop end end)";

// An underscore marks a word space, parentheses a run. The range from <30> counts in the whole
// last unit, DCFF + 1 = DD00. In the array for <40> the number 7 is no destination and ends the
// reading, so <43> stays unmapped as well. A one-byte destination holds no whole unit and gives an
// empty run; of three bytes the last is dropped.
TEST(CMapParser, ReadsDestinationsAsUTF16) {
  ExpectMappings(CMapMode::ToUnicode, {{kToUnicode, "\1\2", "(66 69) (d835 dc00)"},
                                       {kToUnicode, " !\"#", "41_ 42 43 0"},
                                       {kToUnicode, "01", "(d835 dcff) (d835 dd00)"},
                                       {kToUnicode, "@ABC", "58 (66 66) 0 0"},
                                       {"2 beginbfchar <41> <42> <42> <004344> endbfchar", "AB", "() 43"},
                                       {"2 beginbfrange <41> <42> <> <> <> <0041> endbfrange", "AB", "0 0"},
                                       {"/Any-Japan1-UCS2 usecmap", "\x04\x65", "4e9c"}});
}

// Each byte of a code runs between its own limits: <4141> to <4242> is two rows of two, so AA, AB,
// BA and BB are 1 to 4 and AC lies outside. A notdef range gives one CID throughout, and a later
// section overrides an earlier one.
TEST(CMapParser, MapsRangesAsRectanglesOfBytes) {
  ExpectMappings(
      CMapMode::CID,
      {{"1 begincidrange <0000> <FFFF> 0 endcidrange", "\0\xFF\1\0\xFF\xFE"sv, "ff 100 fffe"},
       {"1 begincidrange <4141> <4242> 1 endcidrange", "AAABACBABB", "1 2 0 3 4"},
       {"1 beginnotdefrange <8140> <817E> 1 endnotdefrange", "\x81\x40\x81\x7E\x81\x7F", "1 1 0"},
       {"1 begincidchar <41> 5 endcidchar 1 begincidchar <41> 6 endcidchar", "A", "6"}});
}

// An unmapped code takes the length of its codespace range, so that the A after it is still read
// as A: two bytes for 81 41, four for 81 30 81 30, one for 01, which fits no range. <1020> ends in
// the byte 20 but is no word space. The cut-off 82 30 gives a single 0.
TEST(CMapParser, SkipsUnmappedCodesWhole) {
  constexpr std::string_view kMixed =
      "4 begincodespacerange <20> <7F> <8140> <FEFE> <81308130> <FE39FE39> <1020> <10FF> endcodespacerange "
      "2 begincidchar <41> 1 <82308131> 2 endcidchar";
  // The literals are split because the letters A would otherwise be read as more digits of the hex
  // escape.
  ExpectMappings(CMapMode::CID, {{kMixed,
                                  "\x81"
                                  "AA",
                                  "0 1"},
                                 {kMixed,
                                  "\x81\x30\x81\x30"
                                  "A",
                                  "0 1"},
                                 {kMixed,
                                  "\x82\x30\x81\x31\x82\x30\x82\x31"
                                  "A",
                                  "2 0 1"},
                                 {kMixed, "\1A", "0 1"},
                                 {kMixed, " \x10 ", "0_ 0"},
                                 {kMixed, "A\x82\x30", "1 0"}});
}

// A and 889F get their CIDs from the base. The notdef range covers A too, but fills only codes
// without a CID: A keeps 0x108 while 7F gets 9.
TEST(CMapParser, BuildsOnAPredefinedCMapWithoutWipingIt) {
  constexpr std::string_view kDerived =
      "/90ms-RKSJ-H usecmap 2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange "
      "1 beginnotdefrange <00> <7F> 9 endnotdefrange 1 begincidchar <88A0> 7 endcidchar";
  ExpectMappings(CMapMode::CID, {{kDerived, "A\x88\x9F\x88\xA0\x7F", "108 465 7 9"}});
}

TEST(CMapParser, ReadsTheWritingMode) {
  test::TestContext ctx;
  EXPECT_EQ(Parse(ctx, "/WMode 1 def")->GetWMode(), 1);
  EXPECT_EQ(Parse(ctx, "/CMapType 1 def")->GetWMode(), 0);
  EXPECT_EQ(Compiled(ctx, *Parse(ctx, "/WMode 1 def")).read->GetWMode(), 1);
  EXPECT_EQ(Compiled(ctx, *Parse(ctx, "/CMapType 1 def")).read->GetWMode(), 0);
}

TEST(CMapParser, ReadsTheMappingsOfAMisWrittenCMap) {
  // As an e-book converter writes them: the name's value without its slash.
  constexpr std::string_view kBareName = R"(
      /CIDInit /ProcSet findresource begin 12 dict begin begincmap
      /CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def
      /CMapName ArialMT-cmap def /CMapType 2 def
      1 begincodespacerange <0000> <FFFF> endcodespacerange
      1 beginbfchar <0041> <0061> endbfchar
      endcmap CMapName currentdict /CMap defineresource pop end end)";
  // Entries take effect at their end operator, from the operands before it. So they map even
  // without a begin or a count, whereas a section that lacks its endbfchar is lost when the next
  // one begins. Operands of the wrong type or codes of unequal length cost only their own section;
  // unknown words and stray strings are passed over.
  ExpectMappings(
      CMapMode::ToUnicode,
      {{kBareName, "\0A"sv, "61"},
       {"/CMapNmae /X def 1 beginbfchar <41> <0061> endbfchar", "A", "61"},
       {"1 beginbfchar <41> <0061> endbfchar usefont 1 beginbfchar <42> <0062> endbfchar", "AB", "61 62"},
       {"1 beginbfchar <41> <0061> endbfchar <99> 1 beginbfchar <42> <0062> endbfchar", "AB", "61 62"},
       {"begincmap 1 beginbfchar <41> <0061> endbfchar dup dup", "A", "61"},
       // Damaged sections, each followed by a sound one.
       {"1 beginbfchar <41> endbfchar 1 beginbfchar <42> <0062> endbfchar", "AB", "0 62"},
       {"1 beginbfchar <41> 5 endbfchar 1 beginbfchar <42> <0062> endbfchar", "AB", "0 62"},
       {"1 beginbfrange <41> <4242> <0061> endbfrange 1 beginbfchar <42> <0062> endbfchar", "AB", "0 62"},
       {"1 beginbfchar <41> <0061> 1 beginbfchar <42> <0062> endbfchar", "AB", "0 62"},
       {"<41> <0061> endbfchar 1 beginbfchar <42> <0062> endbfchar", "AB", "61 62"},
       {"beginbfchar <41> <0061> endbfchar", "A", "61"},
       {"2 begincidchar <41> 1 endcidchar 1 beginbfchar <42> <0062> endbfchar", "AB", "0 62"},
       {"1 begincodespacerange <42> <41> endcodespacerange 1 beginbfchar <42> <0062> endbfchar", "B", "62"}});
  ExpectMappings(CMapMode::CID, {{"1 begincidchar <0102030405> 1 endcidchar 1 begincidchar <41> 2 endcidchar",
                                  "A", "2"},
                                 {"/WMode /V def 1 begincidchar <41> 2 endcidchar", "A", "2"}});
}

// A codespace range, or a section whose entry was dropped, does not count as a mapping.
TEST(CMapParser, TellsWhetherItMapsAnything) {
  test::TestContext ctx;
  EXPECT_TRUE(Parse(ctx, "1 beginbfchar <41> <0061> endbfchar", CMapMode::ToUnicode)->MapsAnything());
  EXPECT_TRUE(Parse(ctx, "1 begincidrange <41> <42> 1 endcidrange")->MapsAnything());
  EXPECT_FALSE(Parse(ctx, "1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> endbfchar",
                     CMapMode::ToUnicode)
                   ->MapsAnything());
}

// Unlike a damaged section, an unknown base ends the parse, and the error leaves through Parse.
TEST(CMapParser, RefusesABaseThatIsNotBuiltIn) {
  test::TestContext ctx;
  for (const std::string_view source : {"/Identity-H usecmap", "/KSC-EUC-H usecmap"}) {
    EXPECT_EQ(Try(ctx, [&] { Parse(ctx, source); }), RuntimeCode::Malformed) << source;
  }
  // The range spans 2 to the power 32 codes, which has to end in the library's own error.
  EXPECT_EQ(Try(ctx, [&] { Parse(ctx, "1 begincidrange <00000000> <FFFFFFFF> 0 endcidrange"); }),
            RuntimeCode::OutOfMemory);
}

TEST(CMapParser, SurvivesEveryFailedAllocation) {
  test::TestContext ctx;
  // kToUnicode opens with a line break, which keeps its first name apart from usecmap.
  const std::string source = "/GB-EUC-V usecmap" + std::string(kToUnicode);
  EXPECT_GT(test::SweepAllocations(ctx, [&] { Parse(ctx, source, CMapMode::ToUnicode); }), 10u);
}

}  // namespace
}  // namespace qv::pdf::cmap
