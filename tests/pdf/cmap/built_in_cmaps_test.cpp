/*
 * Checks the built-in CMaps against their published text files and a table of digests, then tries
 * lookup, sharing and the unpacking of their packed form. PublishedCMap reads a source into a
 * plain table of codes and values, which the first parameterized test compares with the library's
 * map in both directions. The second hashes the map's answers, so it also covers unmapped codes
 * and the bytes they take. Both receive an index into kPackedCMapDirectory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "pdf/cmap/compiled/compiled_cmaps.h"
#include "pdf/cmap/packed_cmap.h"
#include "runtime/new.h"
#include "support/mapped_text.h"
#include "support/test_context.h"

namespace qv::pdf::cmap {
namespace {

namespace fs = std::filesystem;
using test::MappedText;

/// A published CMap, read line by line without any of the library.
struct PublishedCMap {
  explicit PublishedCMap(const fs::path& path) { Read(path); }

  // A usecmap line recurses into the file beside this one and fills the same members, so the lines
  // after it overwrite the base's entries and its /WMode. A block name stays in force until the
  // next begin line; lines of one word, such as endcidrange, are skipped.
  void Read(const fs::path& path) {
    std::ifstream file(path);
    std::string block;
    for (std::string line; std::getline(file, line);) {
      std::vector<std::string> words;
      std::istringstream input(line.substr(0, line.find('%')));
      for (std::string word; input >> word;) words.push_back(word);
      if (words.size() < 2) continue;
      if (words[1] == "usecmap") Read(path.parent_path() / words[0].substr(1));
      if (words[0] == "/WMode") wmode = std::stoi(words[1]);
      if (words[1].starts_with("begin")) block = words[1];
      // Codespace lines start with '<' too but map nothing. A notdef range gives one value to all
      // its codes, hence no counting for it.
      if (words[0][0] == '<' && block != "begincodespacerange") Add(words, block != "beginnotdefrange");
    }
  }

  // The last word is the destination: a decimal CID, or UTF-16 digits taken four at a time, so
  // <00660069> yields 0x66 and 0x69. Counting moves only the last of them.
  void Add(const std::vector<std::string>& words, bool counts) {
    const auto hex = [](const std::string& digits) { return std::stoul(digits, nullptr, 16); };
    std::vector<uint32_t> values;
    if (const std::string& to = words.back(); to[0] != '<') {
      values.push_back(std::stoul(to));
    } else {
      for (size_t i = 1; i + 4 < to.size(); i += 4) values.push_back(hex(to.substr(i, 4)));
    }
    // The word before the last is the end of a range; in a line for a single code it is that code
    // itself, and the loop runs once.
    for (uint64_t code = hex(words[0].substr(1)); code <= hex(words.end()[-2].substr(1)); ++code) {
      // The brackets count as one pair of digits, so <8140> has 6 / 2 - 1 = 2 bytes. Leading zeros
      // thus add to the length, and <41> and <0041> stay different keys.
      std::vector<uint8_t> bytes(words[0].size() / 2 - 1);
      for (size_t i = 0; i < bytes.size(); ++i) bytes.rbegin()[i] = code >> 8 * i;
      mappings[bytes] = values;
      values.back() += counts;
    }
  }

  std::map<std::vector<uint8_t>, std::vector<uint32_t>> mappings;
  int wmode = 0;
};

// Names with the Orvex- prefix match by what follows from the first hyphen: Orvex-Japan1-UCS2
// takes a path that ends in -Japan1-UCS2. If nothing matches, the empty path opens no file, and
// the test's check of the table's size fails.
fs::path SourceOf(std::string_view name) {
  const bool is_ucs2 = name.starts_with("Orvex-");
  for (const fs::path& path : fs::recursive_directory_iterator(VELMORA_PUBLISHED_CMAPS)) {
    if (is_ucs2 ? path.string().ends_with(name.substr(name.find('-'))) : path.filename() == name) return path;
  }
  return {};
}

class EachBuiltInCMap : public testing::TestWithParam<size_t> {};

TEST_P(EachBuiltInCMap, EqualsItsPublishedSource) {
  const BuiltInCMap& built_in = resources::kPackedCMapDirectory[GetParam()];
  SCOPED_TRACE(built_in.name);
  const PublishedCMap published(SourceOf(built_in.name));
  // Also catches a source that was not found: the loop over an empty table would pass without
  // comparing anything.
  ASSERT_GT(published.mappings.size(), 5000u);

  test::TestContext ctx;
  const bool is_ucs2 = &built_in == FindUCS2CMap(built_in.collection);
  const auto map = FindOrCreateCMap(ctx, built_in, is_ucs2 ? CMapMode::ToUnicode : CMapMode::CID);
  EXPECT_EQ(map->GetWMode(), published.wmode);
  EXPECT_LT(map->MemorySize(), 1'500'000u);
  for (const auto& [code, values] : published.mappings) {
    data_io::ByteSpan text = code;
    ASSERT_TRUE(std::ranges::equal(map->MapNext(text).Values(), values) && text.empty())
        << testing::PrintToString(code);
  }
  // The other direction: codes that the map answers but the source lacks. The two pointers in the
  // key span only the bytes that MapNext consumed, so 41 42 read as a one-byte code looks up <41>.
  // A value of 0 counts as unmapped.
  for (uint32_t number = 0; number <= 0xFFFF; ++number) {
    const uint8_t code[] = {static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    data_io::ByteSpan text = code;
    if (map->MapNext(text).value == 0) continue;
    ASSERT_TRUE(published.mappings.contains({code, text.data()})) << std::hex << number;
  }
}

/// What the map makes of every code of one and two bytes, and of every two-byte start of a longer code,
/// folded into a number (FNV-1a).
uint64_t DigestOfMappings(const text::CharCodeMap& map) {
  uint64_t digest = 0xCBF29CE484222325;
  const auto fold = [&](uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8) digest = (digest ^ (number >> shift & 0xFF)) * 0x100000001B3;
  };
  const auto map_one = [&](data_io::ByteSpan text) {
    const text::CharCodeMapping mapping = map.MapNext(text);
    // What is left of the input tells how long the code was. Two bytes left and a word space fold
    // as 2 << 1 | 1 = 5.
    fold(static_cast<uint32_t>(text.size()) << 1 | mapping.is_word_space);
    fold(mapping.run ? static_cast<uint32_t>(mapping.run->size()) : 0);
    for (const uint32_t value : mapping.Values()) fold(value);
  };
  for (uint32_t number = 0; number <= 0xFFFF; ++number) {
    // Number 0x41 is tried as 41, as 00 41 and as 00 41 A1 A1. This order and the two tail bytes
    // are part of the digest: change either and the table of digests no longer applies.
    const uint8_t code[] = {static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number), 0xA1, 0xA1};
    if (number <= 0xFF) map_one(std::span(code + 1, 1));
    map_one(std::span(code, 2));
    map_one(code);
  }
  return digest;
}

// Catches what the comparison with the sources lets through, such as a change in how many bytes an
// unmapped code takes. A directory entry without a row here makes at() throw, so a new map needs
// its digest.
TEST_P(EachBuiltInCMap, MapsEveryCodeAsItAlwaysHas) {
  // Taken from the maps as they were built before their reading was made faster.
  static const std::map<std::string_view, uint64_t> kDigests = {
      {"83pv-RKSJ-H", 0x08774D58A9DF7B35},
      {"90ms-RKSJ-H", 0x190FC514B3701CFD},
      {"90ms-RKSJ-V", 0x09737D618FE10959},
      {"90msp-RKSJ-H", 0xE440662B1C08AF64},
      {"90msp-RKSJ-V", 0x234A1C60AB616E68},
      {"90pv-RKSJ-H", 0xB147332BE4AACBD1},
      {"Add-RKSJ-H", 0x005ED7D752EE74E2},
      {"Add-RKSJ-V", 0x956169CF401B439A},
      {"B5pc-H", 0x1D4613BEAA4D1BE6},
      {"B5pc-V", 0x1CC3F07B11AACD2A},
      {"CNS-EUC-H", 0x29622F54629B5956},
      {"CNS-EUC-V", 0xE0E5075EB87B5C3A},
      {"ETHK-B5-H", 0x0AA99CACE4739B1C},
      {"ETHK-B5-V", 0xBC5F2A82D4F00E90},
      {"ETen-B5-H", 0x9A4C4935F51F8158},
      {"ETen-B5-V", 0xCF459F9DDCDC3A4C},
      {"ETenms-B5-H", 0xABE7179939BA51C0},
      {"ETenms-B5-V", 0x48DC0549E900B744},
      {"EUC-H", 0x3B4AD78B03D1EB5A},
      {"EUC-V", 0x168A58F946C65A0E},
      {"Ext-RKSJ-H", 0x4673CBD76B5D3242},
      {"Ext-RKSJ-V", 0xCB16F59FE427A0D2},
      {"GB-EUC-H", 0xCF59064C69FCC38F},
      {"GB-EUC-V", 0x158072CE7D783823},
      {"GBK-EUC-H", 0xC8EE6AFF005C9823},
      {"GBK-EUC-V", 0x62851EB8C8C39457},
      {"GBK2K-H", 0x6DC62F3ADC716DD4},
      {"GBK2K-V", 0x5A4496FACB85985C},
      {"GBKp-EUC-H", 0x3CBEB703DEEAD6C4},
      {"GBKp-EUC-V", 0xEE51C785E9008B68},
      {"GBT-EUC-H", 0xB4231D6881450AAF},
      {"GBT-EUC-V", 0x511010DD05B8CDA3},
      {"GBpc-EUC-H", 0xB358C57CCC7C4770},
      {"GBpc-EUC-V", 0xB130AE6B3E20C634},
      {"H", 0xB99C2DFD6212745D},
      {"HKdla-B5-H", 0x06611A48AEF9CD80},
      {"HKdla-B5-V", 0xA623FCFC9AC06504},
      {"HKdlb-B5-H", 0x619311101AEF1024},
      {"HKdlb-B5-V", 0x8244CA66822FFA38},
      {"HKgccs-B5-H", 0x754E5BEED7F1B728},
      {"HKgccs-B5-V", 0x7B5E896E6695853C},
      {"HKm314-B5-H", 0x4E48FFD1015AAAD0},
      {"HKm314-B5-V", 0xE80BD15EBE35B0F4},
      {"HKm471-B5-H", 0x156AE63E7D533C10},
      {"HKm471-B5-V", 0x1E09EFCB346F1BE4},
      {"HKscs-B5-H", 0x4200DC58434D6328},
      {"HKscs-B5-V", 0x2A856F60EF1D70BC},
      {"Orvex-CNS1-UCS2", 0xADED2F736AF9332D},
      {"Orvex-GB1-UCS2", 0x16FEE20188EF9B15},
      {"Orvex-Japan1-UCS2", 0x6365942D29BD1D8D},
      {"UniCNS-UCS2-H", 0x55C9C0F29CA7932D},
      {"UniCNS-UCS2-V", 0xEC1F80258A98CBED},
      {"UniCNS-UTF16-H", 0x925CB171E818D5B5},
      {"UniCNS-UTF16-V", 0x54AEBF22DAEA7895},
      {"UniGB-UCS2-H", 0x01FBEDD8E2BAD4FD},
      {"UniGB-UCS2-V", 0xDE018A758EB4D24D},
      {"UniGB-UTF16-H", 0xD3CEAB12531FB335},
      {"UniGB-UTF16-V", 0x1DE67BFF68FF0E15},
      {"UniJIS-UCS2-H", 0xB4C0059858A3900D},
      {"UniJIS-UCS2-HW-H", 0x361C7DBD041CC6ED},
      {"UniJIS-UCS2-HW-V", 0x332FBF9EE3A47039},
      {"UniJIS-UCS2-V", 0x26971BCBFE103159},
      {"UniJIS-UTF16-H", 0x18D446CE5AE84407},
      {"UniJIS-UTF16-V", 0x11F331135AB786D3},
      {"V", 0xD2DDD51D1C296BA9},
  };
  const BuiltInCMap& built_in = resources::kPackedCMapDirectory[GetParam()];
  test::TestContext ctx;
  const bool is_ucs2 = &built_in == FindUCS2CMap(built_in.collection);
  const auto map = FindOrCreateCMap(ctx, built_in, is_ucs2 ? CMapMode::ToUnicode : CMapMode::CID);
  EXPECT_EQ(DigestOfMappings(*map), kDigests.at(built_in.name)) << built_in.name;
}

INSTANTIATE_TEST_SUITE_P(, EachBuiltInCMap, testing::Range<size_t>(0, resources::kPackedCMapCount));

// Other finds ETen-B5-V without naming its collection, while a definite collection hides the maps
// of the rest.
TEST(BuiltInCMaps, AreFoundWithinTheirCollection) {
  EXPECT_TRUE(FindBuiltInCMap(CIDCollection::GB1, "GBK-EUC-H"));
  EXPECT_TRUE(FindBuiltInCMap(CIDCollection::Other, "ETen-B5-V"));
  EXPECT_FALSE(FindBuiltInCMap(CIDCollection::Japan1, "GBK-EUC-H"));
  EXPECT_FALSE(FindBuiltInCMap(CIDCollection::Korea1, "H"));
  EXPECT_FALSE(FindUCS2CMap(CIDCollection::Other));
}

// The mode has to be part of the sharing key: the bytes 4E 9C are two values when read as CIDs,
// but one UTF-16 unit when read as ToUnicode.
TEST(BuiltInCMaps, AreSharedByNameAndMode) {
  test::TestContext ctx;
  const BuiltInCMap& ucs2 = *FindUCS2CMap(CIDCollection::Japan1);
  const auto as_cids = FindOrCreateCMap(ctx, ucs2, CMapMode::CID);
  EXPECT_EQ(FindOrCreateCMap(ctx, ucs2, CMapMode::CID), as_cids);
  EXPECT_EQ(MappedText(*as_cids, "\x04\x65"), "(4e 9c)");
  EXPECT_EQ(MappedText(*FindOrCreateCMap(ctx, ucs2, CMapMode::ToUnicode), "\x04\x65"), "4e9c");
}

/// The text of the packed CMap whose bits are spelled out.
std::string Unpack(AppContext& ctx, std::string bits) {
  std::erase(bits, ' ');
  std::vector<uint8_t> packed((bits.size() + 7) / 8);
  // Bits fill a byte from its top: 10 001001 becomes 0x89.
  for (size_t i = 0; i < bits.size(); ++i) packed[i / 8] |= (bits[i] - '0') << (7 - i % 8);
  std::string text;
  const auto error = Try(
      ctx, [&] { text = store::AsText(CMapDecompressedDataBlockStream(ctx, packed).NextBlock()->Bytes()); });
  return error ? "error " + std::to_string(error->code) : text;
}

// A command opens with two bits: 00 ends the text, 10 picks a word by a six-bit number, 01 copies
// bytes after an eight-bit count (here one byte, 0x78 or x), and 11 brings ranges. There
// 1000000101000000 is 0x8140 with CID 1001, or 9; the second CID field, 7, goes back from 10, the
// CID of 8141, to 3.
TEST(PackedCMap, UnpacksHandMadeCommands) {
  test::TestContext ctx;
  EXPECT_EQ(Unpack(ctx, "00"), "");
  EXPECT_EQ(Unpack(ctx, "10 001001  10 000101  01 00000001 01111000  10 000000  00"),
            " begincmap endbfrange\n\nx beginbfchar\n");
  // Two ranges of three-byte codes, in fields of 16, 4 and 1 bits; the second CID lies before the first.
  EXPECT_EQ(Unpack(ctx,
                   "11 0 1 00000010  1 01 001 10 01 111 10 101 11 011 00  1000000101000000 1001 0 1"
                   "0 0000000000000001 0111 1 0  00"),
            "<008140><008141>9\n<008143><008143>3\n");
  // Input that runs out before a 00 command is an error, even after a whole command.
  EXPECT_EQ(Unpack(ctx, "10 001001"), "error 2");
  EXPECT_EQ(Unpack(ctx, ""), "error 2");
}

}  // namespace
}  // namespace qv::pdf::cmap
