#include "pdf/cmap/built_in_cmaps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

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
      if (words[0][0] == '<' && block != "begincodespacerange") Add(words, block != "beginnotdefrange");
    }
  }

  void Add(const std::vector<std::string>& words, bool counts) {
    const auto hex = [](const std::string& digits) { return std::stoul(digits, nullptr, 16); };
    std::vector<uint32_t> values;
    if (const std::string& to = words.back(); to[0] != '<') {
      values.push_back(std::stoul(to));
    } else {
      for (size_t i = 1; i + 4 < to.size(); i += 4) values.push_back(hex(to.substr(i, 4)));
    }
    for (uint64_t code = hex(words[0].substr(1)); code <= hex(words.end()[-2].substr(1)); ++code) {
      std::vector<uint8_t> bytes(words[0].size() / 2 - 1);
      for (size_t i = 0; i < bytes.size(); ++i) bytes.rbegin()[i] = code >> 8 * i;
      mappings[bytes] = values;
      values.back() += counts;
    }
  }

  std::map<std::vector<uint8_t>, std::vector<uint32_t>> mappings;
  int wmode = 0;
};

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
  for (uint32_t number = 0; number <= 0xFFFF; ++number) {
    const uint8_t code[] = {static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    data_io::ByteSpan text = code;
    if (map->MapNext(text).value == 0) continue;
    ASSERT_TRUE(published.mappings.contains({code, text.data()})) << std::hex << number;
  }
}

INSTANTIATE_TEST_SUITE_P(, EachBuiltInCMap, testing::Range<size_t>(0, resources::kPackedCMapCount));

TEST(BuiltInCMaps, AreFoundWithinTheirCollection) {
  EXPECT_TRUE(FindBuiltInCMap(CIDCollection::GB1, "GBK-EUC-H"));
  EXPECT_TRUE(FindBuiltInCMap(CIDCollection::Other, "ETen-B5-V"));
  EXPECT_FALSE(FindBuiltInCMap(CIDCollection::Japan1, "GBK-EUC-H"));
  EXPECT_FALSE(FindBuiltInCMap(CIDCollection::Korea1, "H"));
  EXPECT_FALSE(FindUCS2CMap(CIDCollection::Other));
}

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
  for (size_t i = 0; i < bits.size(); ++i) packed[i / 8] |= (bits[i] - '0') << (7 - i % 8);
  std::string text;
  const auto error = Try(
      ctx, [&] { text = store::AsText(CMapDecompressedDataBlockStream(ctx, packed).NextBlock()->Bytes()); });
  return error ? "error " + std::to_string(error->code) : text;
}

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
  EXPECT_EQ(Unpack(ctx, "10 001001"), "error 2");
  EXPECT_EQ(Unpack(ctx, ""), "error 2");
}

}  // namespace
}  // namespace qv::pdf::cmap
