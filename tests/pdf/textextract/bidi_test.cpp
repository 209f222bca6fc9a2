/*
 * The bidirectional algorithm is run over the Unicode conformance file, and the class lookup over
 * a table of single characters. In the file, lines beginning with @ set the expected levels and
 * order, which hold for the data lines after them until replaced. Each data line is resolved to
 * levels first, and the levels then drive the reordering.
 */
#include "pdf/textextract/bidi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <vector>

namespace qv::pdf::textextract {
namespace {

using enum BidiClass;

/// The published conformance cases of the bidirectional algorithm, as far as they keep to what a line without
/// embeddings, isolates, boundary neutrals and paragraph separators has.
TEST(Bidi, ResolvesAndReordersThePublishedCases) {
  const std::map<std::string, BidiClass> names = {
      {"L", L},   {"R", R},   {"AL", AL}, {"EN", EN}, {"ES", ES},   {"ET", ET}, {"AN", AN},
      {"CS", CS}, {"NSM", NSM}, {"S", S}, {"WS", WS}, {"ON", ON}};
  std::ifstream file(VELMORA_UNICODE_DATA "/BidiTest.txt");
  ASSERT_TRUE(file) << "the Unicode data are missing";
  std::vector<std::string> levels_text;
  std::vector<uint32_t> reorder;
  int checked = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Without a colon, find gives npos, and adding 1 wraps to 0, so the whole line is taken and
    // nothing throws.
    std::istringstream words(line.substr(line.find(':') + 1));
    if (line.starts_with("@Levels:")) {
      // Levels stay text because the file writes x for characters that have none.
      levels_text.assign(std::istream_iterator<std::string>(words), {});
      continue;
    }
    if (line.starts_with("@Reorder:")) {
      reorder.assign(std::istream_iterator<uint32_t>(words), {});
      continue;
    }
    if (line[0] == '@') continue;
    const size_t semicolon = line.find(';');
    std::istringstream class_names(line.substr(0, semicolon));
    std::vector<BidiClass> classes;
    bool supported = true;
    for (std::string name; class_names >> name;) {
      const auto known = names.find(name);
      supported &= known != names.end();
      if (known != names.end()) classes.push_back(known->second);
    }
    // One unknown class drops the whole line, since leaving out a character would shift the
    // expected levels.
    if (!supported) continue;
    const int paragraphs = std::stoi(line.substr(semicolon + 1));
    for (const int bit : {1, 2, 4}) {
      if (!(paragraphs & bit)) continue;
      // Bit 1 asks for the level found from the text, bit 2 for left to right and bit 4 for right
      // to left. A line ending in 7 is therefore checked three times, one ending in 3 twice.
      const uint8_t paragraph = bit == 1 ? ParagraphLevel(classes) : bit == 2 ? 0 : 1;
      std::vector<BidiClass> scratch(classes.size());
      std::vector<uint8_t> levels(classes.size());
      ResolveBidiLevels(classes, paragraph, scratch, levels);
      std::vector<std::string> found;
      for (const uint8_t level : levels) found.push_back(std::to_string(level));
      ASSERT_EQ(found, levels_text) << line << " in a paragraph of level " << int{paragraph};
      std::vector<uint32_t> order(classes.size());
      // The order starts as 0, 1, 2 and is permuted in place: levels 0 1 1 turn it into 0 2 1.
      std::iota(order.begin(), order.end(), 0);
      ReorderByLevels(levels, order);
      ASSERT_EQ(order, reorder) << line << " in a paragraph of level " << int{paragraph};
      ++checked;
    }
  }
  // If every line were skipped, the loop would pass without testing anything, so a minimum count
  // is required.
  EXPECT_GT(checked, 50'000);
}

TEST(Bidi, KnowsTheClassesOfCharacters) {
  // 05FF is unassigned but lies in the Hebrew block, whose default class is R.
  const std::pair<char32_t, BidiClass> cases[] = {
      {U'a', L},    {U'5', EN},   {U'-', ES},     {U'%', ET},    {U',', CS},    {U' ', WS},
      {U'!', ON},   {U'\t', S},   {0x05D0, R},    {0x0627, AL},  {0x0661, AN},  {0x064B, NSM},
      {0xFEFB, AL}, {0xFB1D, R},  {0x4E00, L},    {0x00E9, L},   {0x10900, R},  {0x05FF, R}};
  // The cast prints the code as a number; C++20 has no output of char32_t to a narrow stream.
  for (const auto& [c, bidi] : cases) EXPECT_EQ(BidiClassOf(c), bidi) << uint32_t{c};
  for (char32_t c : std::u32string_view(U"\u05D0\u0627\uFEFB\uFB1D\U00010900")) EXPECT_TRUE(IsRightToLeft(c));
  // Arabic digits and combining marks are not right to left by themselves, though they occur in
  // such text.
  for (char32_t c : std::u32string_view(U"a1 \u0661\u064B\u4E00\u00E9")) EXPECT_FALSE(IsRightToLeft(c));
}

}  // namespace
}  // namespace qv::pdf::textextract
